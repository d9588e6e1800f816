// F1 in the description editor: a page of its keys and colour letters over screen rows
// 1-23, and any key gives back every cell, colour, the window and the cursor; the editing goes
// on as if F1 had not been pressed. Positions are 1-based screen columns and rows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/headless.h"
#include "descedit/descedit.h"
#include "photographed.h"
#include "support/moments.h"

namespace {

namespace key = console::key;


// A row of the page: runs of text, each in one colour (7 unless given).
struct run {
  // A run given as text alone keeps the default colour, which lets most rows of the page be
  // written as a single string.
  std::string text;
  int fg = 7;
};

// Brings a row to the full screen width for comparison with a photographed row; resize would also
// cut a longer one.
std::string padded(std::string s) {
  s.resize(console::width, ' ');
  return s;
}

// Entry 0 is screen row 1, and an empty entry is a blank row, so the order and the blank entries
// fix where each text must stand. Each colour letter is expected in the colour it chooses, and the
// & in 11, the colour these tests give their text.
const std::vector<std::vector<run>> page = {
    {{"  Keys of the description editor"}},
    {},
    {{"Arrows, PgUp, PgDn    : move; the view scrolls with the cursor"}},
    {{"Home, End             : to the first, to the last column of the row"}},
    {{"Ctrl+Left, Ctrl+Right : to the word before, to the end of the word after"}},
    {{"Ins                   : insert or overwrite (\"I\" on the bottom line: overwrite)"}},
    {{"Enter                 : breaks the row at the cursor"}},
    {{"Backspace, Del        : delete before or at the cursor, joining rows"}},
    {{"Ctrl+Y                : deletes the row"}},
    {{"Ctrl+R                : reflows the paragraph at the cursor"}},
    {{"Ctrl+Z, Ctrl+U        : undo, redo (a typed word at a time)"}},
    {{"Tab, Esc              : store the description and go back"}},
    {{"F1                    : this help"}},
    {},
    {{"Colours: & and a letter type in that colour from there on:"}},
    {{"   "}, {"b", 1}, {" blue   "}, {"g", 2}, {" green   "}, {"c", 3}, {" cyan   "}, {"r", 4}, {" red   "},
     {"m", 5}, {" magenta   "}, {"y", 6}, {" brown   "}, {"w", 7}, {" light grey"}},
    {{"   "}, {"K", 8}, {" dark grey   "}, {"B", 9}, {" light blue   "}, {"G", 10}, {" light green   "}, {"C", 11},
     {" light cyan   "}, {"R", 12}, {" light red"}},
    {{"   "}, {"M", 13}, {" light magenta   "}, {"Y", 14}, {" yellow   "}, {"W", 15}, {" white   "}, {"&", 11},
     {" the text's own colour"}},
    {{"   The & stands in that colour until the next key; & and any other key types &."}},
    {{"To recolour text: Ins for overwrite, & and the letter, then type the text"}},
    {{"   again over itself; Ins once more to insert again."}},
    {{"Colour in this zone's file: \"&\" codes (&R red), not tbaMUD's \"@\" codes."}},
    {{"              <press any key to return to the description editor>"}},
};

class deschelp : public descedittest::photographed {
 protected:
  // Something above the editor's rows, as the room editor has there.
  void above() override {
    for (int row = 1; row <= 14; ++row) {
      console::gotoxy(1, row);
      // Gives colours 2 to 15 over the fourteen rows, never 0 and no two alike, so a row restored
      // in the wrong place or colour differs from the picture before.
      console::textcolor(row % 15 + 1);
      console::cputs("room editor row " + std::to_string(row));
    }
  }
};

TEST_F(deschelp, F1ShowsTheKeysAndTheColourLetters) {
  std::string text = "go north now\n";
  colorarray colors = std::string(text.size(), '\x0B');
  // The x only closes the page; Esc then leaves the editor. There is one picture per key, taken
  // before the key acts, so shots[1] shows the page that F1 put up.
  camera->push({key::f1, console::ascii_keycode('x'), key::esc});
  ASSERT_TRUE(editor.runedit(text, colors));
  ASSERT_EQ(camera->shots.size(), 3u);
  const support::moment& help = camera->shots[1];
  // Builds the expected text and a colour digit for each character side by side from the runs. The
  // row of blue and green starts as 7771, then eight 7s for " blue   ", then 2.
  for (int r = 1; r <= 23; ++r) {
    std::string text, fg;
    if (r <= static_cast<int>(page.size()))
      for (const run& piece : page[r - 1]) {
        text += piece.text;
        fg += std::string(piece.text.size(), "0123456789ABCDEF"[piece.fg]);
      }
    // Cells after the last run are expected in colour 7 up to the screen's edge.
    fg.resize(console::width, '7');
    EXPECT_EQ(help.row(r), padded(text)) << "row " << r;
    EXPECT_EQ(help.fg(r), fg) << "colours of row " << r;
  }
}

TEST_F(deschelp, AnyKeyGivesTheScreenBackAndTheEditingGoesOn) {
  // Either key would show if the editor acted on it: the letter would be typed, and the arrow
  // would take the Z to the second row.
  const std::pair<const char*, std::uint16_t> enders[] = {{"a letter", console::ascii_keycode('y')},
                                                          {"an arrow", key::down}};
  for (const auto& [what, ender] : enders) {
    SCOPED_TRACE(what);
    // Both rounds share one camera; without this the second round would count the first one's
    // pictures too, and the indexes below would point at those.
    camera->shots.clear();
    std::string text = "go north now\nand on\n";
    colorarray colors = std::string(text.size(), '\x0B');
    // The keys are numbered from 0 as the pictures are: F1 is key 4, the key that ends the page is
    // 5, and Z is 6. Pictures 4 and 6 therefore show the screen just before F1 and just after the
    // page has gone.
    camera->push({key::right, key::right, key::ins, console::ascii_keycode('X'), key::f1, ender,
                  console::ascii_keycode('Z'), key::esc});
    ASSERT_TRUE(editor.runedit(text, colors));
    EXPECT_EQ(camera->remaining(), 0u);
    ASSERT_EQ(camera->shots.size(), 8u);
    EXPECT_EQ(camera->shots[5].row(1).substr(0, 32), "  Keys of the description editor");
    EXPECT_TRUE(camera->shots[6] == camera->shots[4]) << "the screen as it was, overwrite mode shown";
    // Two steps right put the cursor on the blank after "go"; X replaces that blank and Z the n.
    // In insert mode the Z would have left the n standing.
    EXPECT_EQ(text, "goXZorth now\nand on\n") << "still in overwrite mode, the key after the page unused";
  }
}

}  // namespace
