// The room editor's page of its keys (F1 anywhere in the room editor), over screen rows 1-23.
#include <array>

#include "console/console.h"
#include "editor/areas.h"
#include "editor/helppage.h"
#include "roomedit/roomedit.h"

namespace {

constexpr std::array<const char*, 23> roomeditorkeys = {
    "  Keys of the room editor",
    "",
    "Up, Down     : choose an item of the menu or of a list (they wrap round)",
    "Left, Right  : choose a column of the exits table",
    "Enter        : edit the chosen item; in a list: choose the sector, switch the",
    "               flag, edit or make the extra description",
    "Del          : removes the chosen extra description once you answer y",
    "Esc          : back to the menu; from the menu back to the command screen",
    "F1           : this help",
    "",
    "The field line (room name, door keywords, extra keywords): typing overwrites;",
    "   Left, Right, Home, End move; Del, Backspace delete; Enter accepts; Esc",
    "   clears the field and a second Esc cancels, keeping the old text. No \"~\".",
    "Number fields (room number, link, key): a whole number of at most 5 characters;",
    "   Backspace, Left erase; Enter accepts; Esc cancels, keeping the old number.",
    "",
    "Exits table, Enter on the direction: its description (a new exit leads nowhere,",
    "   -1, and has no key);",
    "   on Link: the room it leads to (empty deletes the exit, -1 leads nowhere);",
    "   on Door: the next door kind, then its keywords (Esc twice: door as it was);",
    "   on Key: the number of the key (empty: no key, -1).",
    "",
    "                 <press any key to return to the room editor>",
};

}  // namespace

namespace {

// The colour dialect of the zone the room editor has open.
colordialect inhand = colordialect::ampersand;

}  // namespace

void roomeditordialect(colordialect dialect) { inhand = dialect; }

void showroomeditorkeys() {
  const colordialect dialect = inhand;
  showhelppage([dialect] {
    // The dialect's line stands in the blank line before the last one (the way back).
    const std::size_t blank = roomeditorkeys.size() - 2;
    for (std::size_t i = 0; i < roomeditorkeys.size(); ++i) {
      console::gotoxy(1, static_cast<int>(i) + 1);
      console::cputs(i == blank ? dialectline(dialect).c_str() : roomeditorkeys[i]);
    }
  });
}
