// The description editor's page of its keys (F1 while editing): the keys, the colour letters
// each in its own colour, and how to recolour text. Shown over screen rows 1-23; positions are
// 1-based columns and rows of that window.
#include <array>
#include <string>

#include "console/console.h"
#include "descedit/descedit.h"
#include "editor/helppage.h"
#include "world/format.h"

namespace {

constexpr std::array<const char*, 13> keylines = {
    "  Keys of the description editor",
    "",
    "Arrows, PgUp, PgDn    : move; the view scrolls with the cursor",
    "Home, End             : to the first, to the last column of the row",
    "Ctrl+Left, Ctrl+Right : to the word before, to the end of the word after",
    "Ins                   : insert or overwrite (\"I\" on the bottom line: overwrite)",
    "Enter                 : breaks the row at the cursor",
    "Backspace, Del        : delete before or at the cursor, joining rows",
    "Ctrl+Y                : deletes the row",
    "Ctrl+R                : reflows the paragraph at the cursor",
    "Ctrl+Z, Ctrl+U        : undo, redo (a typed word at a time)",
    "Tab, Esc              : store the description and go back",
    "F1                    : this help",
};

struct colourname {
  int colour;
  const char* name;
};

// The colour letters by rows of the page, in the legend's order; "&" last (as -11, drawn in
// light cyan as on the legend line). A row ends at its first entry without a name.
constexpr std::array<std::array<colourname, 7>, 3> colourrows = {{
    {{{1, "blue"}, {2, "green"}, {3, "cyan"}, {4, "red"}, {5, "magenta"}, {6, "brown"}, {7, "light grey"}}},
    {{{8, "dark grey"}, {9, "light blue"}, {10, "light green"}, {11, "light cyan"}, {12, "light red"}}},
    {{{13, "light magenta"}, {14, "yellow"}, {15, "white"}, {-11, "the text's own colour"}}},
}};

constexpr std::array<const char*, 3> colourlines = {
    "   The & stands in that colour until the next key; & and any other key types &.",
    "To recolour text: Ins for overwrite, & and the letter, then type the text",
    "   again over itself; Ins once more to insert again.",
};

void putline(int row, const char* text) {
  console::gotoxy(1, row);
  console::cputs(text);
}

void drawpage(colordialect dialect) {
  int row = 1;
  for (const char* line : keylines) putline(row++, line);
  putline(++row, "Colours: & and a letter type in that colour from there on:");
  ++row;
  for (const auto& entries : colourrows) {
    console::gotoxy(1, row++);
    for (const colourname& entry : entries) {
      if (entry.name == nullptr) break;
      console::cputs("   ");
      const bool ampersand = entry.colour < 0;
      const int colour = ampersand ? -entry.colour : entry.colour;
      console::textcolor(colour);
      console::putch(ampersand ? '&' : colorletter(static_cast<std::uint8_t>(colour)));
      console::textcolor(7);
      console::cputs(" ");
      console::cputs(entry.name);
    }
  }
  for (const char* line : colourlines) putline(row++, line);
  putline(row++, dialectline(dialect).c_str());
  putline(row++, "              <press any key to return to the description editor>");
}

}  // namespace

void tdescedit::showkeys() {
  const colordialect shown = dialect;
  showhelppage([shown] { drawpage(shown); });
}
