// Drawing helpers shared by the room editor's menu and its sub-editors. Positions are 1-based
// columns and rows of the room editor's window (screen columns 1-80, rows 1-23), which is
// also 1-based screen positions for these rows.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "world/format.h"
#include "world/room.h"

class tdescedit;
class troomedit;

namespace roomedit_panel {

inline constexpr int fieldrow = 14;   // the field line
inline constexpr int fieldcol = 3;    // its first column
inline constexpr int fieldwidth = 77; // columns 3-79; column 80 is the frame
inline constexpr int fieldlength = 76;  // width of the field editor and the number input
inline constexpr unsigned char mark = 254;  // the "■" of code page 437

// Light grey on black, or black on light grey for the highlighted entry.
void normalcolors();
void highlightcolors();
// Writes text literally at (x, y) in the highlighted or normal colours; colours are back to
// normal afterwards.
void putlabel(int x, int y, std::string_view text, bool highlighted);

// Blanks the field line from column 3 for the given number of columns, in light grey.
void blankfield(int columns = fieldwidth);
// Blanks the field line and writes text from column 3, cut at column 79, every byte as its
// glyph.
void showfield(std::string_view text);

// value moved by step within 0..count-1, wrapping at both ends.
int stepwrapped(int value, int step, int count);
// Up and Down move a highlighted row over count rows (0-based), wrapping at both ends; true
// for those two keys, false (the row as it was) for any other.
bool moverow(std::uint16_t key, int& row, int count);

// Reads a line of at most 5 characters on the blanked field line with the console's line
// input; the cursor is put back where it was. Esc cancels it: nullopt, the number stays.
std::optional<std::string> readnumber();

// Shows a description in the description editor's view (an absent colour array as empty),
// laid out with its base colour (11 for the room's, 7 for exit and extra descriptions).
void showinview(tdescedit& descedit, const std::string& text, const colorarray& colors,
                std::uint8_t base = ROOM_DESCRIPTION_COLOR);
// The same as the preview of a side-panel list's row: the main menu is drawn again with
// menuitem highlighted, the cursor put back where it was.
void previewinview(troomedit& editor, tdescedit& descedit, troom& room, std::int16_t menuitem,
                   const std::string& text, const colorarray& colors, std::uint8_t base);

// The field line's cells (columns 3-79), kept across a redraw so that a message written
// there survives it.
class fieldkeeper {
 public:
  fieldkeeper();
  void restore() const;

 private:
  std::array<std::uint8_t, fieldwidth * 2> cells{};
};

// Remembers the cursor of the current window and puts it back when it goes out of scope.
class cursorkeeper {
 public:
  cursorkeeper();
  ~cursorkeeper();
  cursorkeeper(const cursorkeeper&) = delete;
  cursorkeeper& operator=(const cursorkeeper&) = delete;

 private:
  int x, y;
};

}  // namespace roomedit_panel
