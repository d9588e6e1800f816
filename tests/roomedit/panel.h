// The side panels that list what a room holds (the exits table, the extra descriptions) are
// opened from a main menu item and walked the same way: their shared set-up and the one test
// of moving about them. Positions are 1-based screen columns and rows.
#pragma once

#include <string>
#include <utility>

#include "roomedit/fixture.h"

namespace roomedit_test {

// Keys in a panel after it opened, and what shows afterwards.
struct panelmove {
  const char* name;
  keyscript moves;
  litrun cell;        // the highlighted cell of the panel
  std::string field;  // the field line
  std::string view;   // the first row of the view
};

inline void PrintTo(const panelmove& c, std::ostream* os) { *os << c.name; }

class paneleditor : public editorfixture {
 protected:
  // opening: the keys from the main menu's first item into the panel; item: that menu
  // item's highlighted label, which stays highlighted while the panel is in use.
  paneleditor(keyscript opening, litrun item) : opening(std::move(opening)), item(item) {}

  // Opens the panel, plays the script, leaves both editors.
  void runpanel(const keyscript& script) {
    play(opening);
    play(script);
    push({console::key::esc, console::key::esc});
    run();
  }

  std::string panelrow(int row) { return console::text_at(51, row, 29); }
  std::string fieldline() { return console::text_at(3, 14, 77); }

  // The highlighted cell, the field line, the view's first row and the menu's highlight
  // after the moves, and the cursor on the cell when the key after them was waited for.
  void moveinpanel(const panelmove& c) {
    runpanel(c.moves);
    EXPECT_EQ(highlighted(51, 2, 79, 12), c.cell);
    EXPECT_EQ(fieldline(), pad(c.field, 77));
    EXPECT_EQ(console::row_text(16), pad(c.view, 80));
    EXPECT_EQ(highlighted(2, 2, 49, 12), item) << "the main menu stays on the panel's item";
    EXPECT_EQ(keys->cursor_at(opening.size() + c.moves.size()), std::pair(c.cell.x, c.cell.y))
        << "cursor on the cell";
  }

 private:
  keyscript opening;
  litrun item;
};

}  // namespace roomedit_test
