// Drawing helpers shared by the room editor's menu and its sub-editors. Positions are 1-based
// columns and rows of the room editor's window (screen columns 1-80, rows 1-23).
#include "roomedit/panel.h"

#include "console/console.h"
#include "descedit/descedit.h"
#include "roomedit/roomedit.h"

namespace roomedit_panel {

void normalcolors() {
  console::textcolor(7);
  console::textbackground(0);
}

void highlightcolors() {
  console::textcolor(0);
  console::textbackground(7);
}

void putlabel(int x, int y, std::string_view text, bool highlighted) {
  if (highlighted) highlightcolors(); else normalcolors();
  console::gotoxy(x, y);
  console::cputs(text);
  // The cursor stays just past the label, so a caller can write the rest of the row from there in
  // normal colours.
  normalcolors();
}

void blankfield(int columns) {
  normalcolors();
  console::gotoxy(fieldcol, fieldrow);
  console::cputs(std::string(static_cast<std::size_t>(columns), ' '));
}

void showfield(std::string_view text) {
  // Blanking first removes the tail of a longer text shown before.
  blankfield();
  console::gotoxy(fieldcol, fieldrow);
  console::cputglyphs(text.substr(0, fieldwidth));
}

// The remainder of a negative number is negative in C++, hence the added count: 0 moved by -1 in 7
// rows gives -1, then 6. A count of 0 would divide by zero.
int stepwrapped(int value, int step, int count) { return ((value + step) % count + count) % count; }

bool moverow(std::uint16_t key, int& row, int count) {
  if (key != console::key::up && key != console::key::down) return false;
  row = stepwrapped(row, key == console::key::up ? -1 : 1, count);
  return true;
}

std::optional<std::string> readnumber() {
  // Its destructor runs on return, so the cursor goes back after a cancelled input too.
  cursorkeeper keep;
  blankfield(fieldlength);
  console::gotoxy(fieldcol, fieldrow);
  // F1 shows the editor's keys in the middle of the number and ends nothing; Esc cancels.
  return console::cgets(6, [](std::uint16_t key) {
    if (key == console::key::f1) showroomeditorkeys();
    return key == console::key::esc;
  });
}

void showinview(tdescedit& descedit, const std::string& text, const colorarray& colors, std::uint8_t base) {
  descedit.basecolor = base;
  descedit.copytext(text, colors);
  descedit.activate();
}

void previewinview(troomedit& editor, tdescedit& descedit, troom& room, std::int16_t menuitem,
                   const std::string& text, const colorarray& colors, std::uint8_t base) {
  cursorkeeper keep;
  showinview(descedit, text, colors, base);
  editor.drawmenu(menuitem, room);
}

fieldkeeper::fieldkeeper() {
  // Each cell takes two bytes, character and attribute, so the 77 columns fill the 154 bytes of
  // cells.
  console::gettext(fieldcol, fieldrow, fieldcol + fieldwidth - 1, fieldrow, cells.data());
}

// runlist takes the copy before it redraws the list and calls this afterwards, since the redraw
// blanks the field line.
void fieldkeeper::restore() const {
  console::puttext(fieldcol, fieldrow, fieldcol + fieldwidth - 1, fieldrow, cells.data());
}

cursorkeeper::cursorkeeper() : x(console::wherex()), y(console::wherey()) {}

// The position counts from the window current at this moment, so a caller that switches windows
// must switch back first.
cursorkeeper::~cursorkeeper() { console::gotoxy(x, y); }

}  // namespace roomedit_panel
