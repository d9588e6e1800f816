// The description editor on the headless console: the frame line and legend, the view of
// the image, the mode indicator, and whole editing runs read through the key service.
// Positions are 1-based screen columns and rows.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/headless.h"
#include "descedit/descedit.h"

namespace {

namespace key = console::key;

// Eighty cells: 1 corner, 78 bars and 1 corner, in code page 437 line characters.
const std::string frame = "\xC8" + std::string(78, '\xCD') + "\xBC";
// 1 + 18 + 57 + 3 + 1 = 80 cells. The blank between the last "<" and ">" falls on column 78, the
// cell that shown::mode is read from.
const std::string legend = "\xCD<bgcrmywKBGCRMYW&>" + std::string(57, '\xCD') + "< >\xCD";
const std::string blankrow(80, ' ');

// Takes at most 80 characters: for a longer string the unsigned subtraction would wrap and the
// std::string constructor would throw.
std::string padrow(const std::string& s) { return s + std::string(80 - s.size(), ' '); }

// What the screen showed each time a key was read.
struct shown {
  std::vector<std::string> view;  // screen rows 16-22
  std::string viewfg16;           // foreground colours of screen row 16
  // While the editor runs, the window starts at screen row 16, so y = 1 means screen row 16.
  int x, y;                       // cursor, window-relative
  // A blank in insert mode, 'I' once Ins has switched to overwriting.
  std::uint8_t mode;              // the character at column 78, row 23
  std::uint8_t modeattr;
  std::string frame;              // screen row 15
  std::string bar;                // screen row 25
};

// Takes a picture of the screen before it hands over each scripted key, so shots[n] shows the
// result of the first n keys, and shots.size() is the number of reads.
class recorder : public console::backend {
 public:
  std::deque<std::uint16_t> keys;
  std::vector<shown> shots;

  std::uint16_t wait_key() override {
    shown s;
    for (int row = 16; row <= 22; ++row) s.view.push_back(console::row_text(row));
    s.viewfg16 = console::row_fg(16);
    s.x = console::wherex();
    s.y = console::wherey();
    s.mode = console::char_at(78, 23);
    s.modeattr = console::attr_at(78, 23);
    s.frame = console::row_text(15);
    s.bar = console::row_text(25);
    shots.push_back(s);
    // Ends a run that asks for more keys than the script holds, which would otherwise never
    // finish. The picture is stored before this check, so the extra read counts in shots too.
    if (keys.empty()) throw console::script_exhausted();
    const std::uint16_t k = keys.front();
    keys.pop_front();
    return k;
  }
};

class descscreen : public ::testing::Test {
 protected:
  void SetUp() override {
    console::reset();
    auto r = std::make_unique<recorder>();
    // The pointer must be taken before the move, which leaves r empty. The console then holds the
    // recorder and the fixture only looks into it, so the pointer is good only while that backend
    // stays set.
    keys = r.get();
    console::set_backend(std::move(r));
    editor.draw();
  }
  void TearDown() override { console::use_headless(); }

  // Replaces whatever is still queued, whereas type() appends. A test that mixes the two must
  // therefore call script() first.
  void script(const std::vector<std::uint16_t>& k) { keys->keys.assign(k.begin(), k.end()); }
  void type(const std::string& text) {
    // Going through unsigned char keeps bytes above 0x7F from turning into negative values.
    for (unsigned char c : text) keys->keys.push_back(console::ascii_keycode(c));
  }

  recorder* keys = nullptr;
  tdescedit editor;
};

TEST_F(descscreen, drawshowstheframelineandthelegend) {
  EXPECT_EQ(console::row_text(15), frame);
  EXPECT_EQ(console::row_fg(15), std::string(80, '7'));
  EXPECT_EQ(console::row_text(23), legend);
  // The 15 letters in columns 3 to 17 each wear the colour they stand for, 1 to F: "r" is the
  // fourth, so column 6 has colour 4. The "&" in column 18 has B, and the rest of the row has 7.
  EXPECT_EQ(console::row_fg(23), "77123456789ABCDEFB" + std::string(62, '7'));
  // The rows on either side of both drawn lines, to show that draw() writes nothing outside rows
  // 15 and 23.
  for (int row : {14, 16, 22, 24}) EXPECT_EQ(console::row_text(row), blankrow) << "row " << row;
}

TEST_F(descscreen, activateshowsthefirstsevenrows) {
  for (int i = 0; i < 9; ++i) editor.desc += "line " + std::to_string(i) + "\n";
  editor.desc_colors = std::string(editor.desc.size(), '\x04');
  editor.activate();
  for (int i = 0; i < 7; ++i) EXPECT_EQ(console::row_text(16 + i), padrow("line " + std::to_string(i)));
  EXPECT_EQ(console::row_fg(16), std::string(6, '4') + std::string(74, 'B'));
  EXPECT_EQ(console::row_text(23), legend);
  const console::screen& s = console::model();
  // The window left behind covers the seven rows of the view and the legend row.
  EXPECT_EQ((std::vector<int>{s.win_left, s.win_top, s.win_right, s.win_bottom}), (std::vector<int>{1, 16, 80, 23}));
}

TEST_F(descscreen, aneditingrunshowseverykeyandthemodeindicator) {
  std::string text = "go north now\n";
  colorarray colors = std::string(text.size(), '\x0B');
  script({console::ascii_keycode('X'), key::ins, key::right, key::esc});
  ASSERT_TRUE(editor.runedit(text, colors));

  ASSERT_EQ(keys->shots.size(), 4u);
  // Taken before the first key, so this is the view as the run opens it.
  const shown& start = keys->shots[0];
  EXPECT_EQ(start.view[0], padrow("go north now"));
  EXPECT_EQ((std::vector<int>{start.x, start.y}), (std::vector<int>{1, 1}));
  EXPECT_EQ(start.mode, ' ');
  const shown& typedx = keys->shots[1];
  EXPECT_EQ(typedx.view[0], padrow("Xgo north now"));
  EXPECT_EQ(typedx.viewfg16, std::string(80, 'B'));
  EXPECT_EQ((std::vector<int>{typedx.x, typedx.y}), (std::vector<int>{2, 1}));
  const shown& overwrite = keys->shots[2];
  EXPECT_EQ(overwrite.mode, 'I');
  // The low four bits of an attribute are the foreground, so the background is left out of the
  // comparison.
  EXPECT_EQ(overwrite.modeattr & 0x0F, 7);
  EXPECT_EQ((std::vector<int>{overwrite.x, overwrite.y}), (std::vector<int>{2, 1}));
  EXPECT_EQ(keys->shots[3].x, 3);

  EXPECT_EQ(text, "Xgo north now\n");
  // One colour for each stored character: 12 from the old text, the typed X and the line break
  // make 14.
  EXPECT_EQ(colors, std::string(14, '\x0B'));
  const console::screen& s = console::model();
  EXPECT_EQ((std::vector<int>{s.win_left, s.win_top, s.win_right, s.win_bottom}), (std::vector<int>{1, 16, 80, 23}));
}

// The frame line with the cursor's row and column right-aligned before its corner.
std::string framewith(const std::string& position) {
  // 1 + 77 + 2 = 80 cells whatever the length of the position, as long as it has at most 77
  // characters. " Row 1, column 1 " has 17, so 60 bars stand before it.
  return "\xC8" + std::string(77 - position.size(), '\xCD') + position + "\xCD\xBC";
}

TEST_F(descscreen, theframelineshowsthecursorsrowandcolumn) {
  std::string text = "one\ntwo\n";
  colorarray colors = std::string(text.size(), '\x0B');
  script({key::down, key::end, key::pgdn, key::esc});
  ASSERT_TRUE(editor.runedit(text, colors));
  ASSERT_EQ(keys->shots.size(), 4u);
  EXPECT_EQ(keys->shots[0].frame, framewith(" Row 1, column 1 "));
  EXPECT_EQ(keys->shots[1].frame, framewith(" Row 2, column 1 "));
  // End goes to the last cell of the row, not to the end of "two".
  EXPECT_EQ(keys->shots[2].frame, framewith(" Row 2, column 80 "));
  // PgDn moves six rows, 2 + 6 = 8, and keeps the column. The cursor may stand below the last line
  // of the text.
  EXPECT_EQ(keys->shots[3].frame, framewith(" Row 8, column 80 "));
  EXPECT_EQ(console::row_text(15), frame) << "left, the frame line is plain again";
}

// A key refused because its result does not fit the 20 rows says so on the bottom row, until
// the next key.
TEST_F(descscreen, akeyrefusedforwantofroomsayssoonce) {
  const std::string message = "No room for that: a description holds 20 rows of 80 columns.";
  // 11 + 55 + 14 = 80 cells: the bottom row as it looks without a message.
  const std::string bar = " <F1>: Help" + std::string(55, ' ') + "Quelmar v 0.1 ";
  std::string text = "top\n";
  // With "top" this makes 20 rows, a full image, so an Enter on the first row has no row left to
  // push the text into.
  for (int i = 1; i < 20; ++i) text += "row\n";
  colorarray colors = std::string(text.size(), '\x0B');
  // The two cursor keys stand between the two Enters to show that the message goes with the next
  // key and comes back with the next refusal.
  script({key::enter, key::right, key::down, key::enter, key::esc});
  ASSERT_TRUE(editor.runedit(text, colors));
  ASSERT_EQ(keys->shots.size(), 5u);
  EXPECT_EQ(keys->shots[0].bar.find(message), std::string::npos);
  EXPECT_NE(keys->shots[1].bar.find(message), std::string::npos) << keys->shots[1].bar;
  EXPECT_EQ(keys->shots[2].bar, bar);
  EXPECT_EQ(keys->shots[3].bar, bar);
  EXPECT_NE(keys->shots[4].bar.find(message), std::string::npos) << "each refused Enter says so";
  EXPECT_EQ(keys->shots[1].view[0], padrow("top")) << "the refused Enter changed nothing";
}

TEST_F(descscreen, theviewfollowspgdn) {
  std::string text;
  for (int i = 0; i < 20; ++i) text += "row" + std::to_string(i) + "\n";
  colorarray colors = std::string(text.size(), '\x07');
  script({key::pgdn, key::esc});
  ASSERT_TRUE(editor.runedit(text, colors));
  const shown& after = keys->shots.back();
  // Six rows down from the top, the view starts at "row6" and ends at "row12". One row of the
  // former view stays visible, and the cursor is on the view's first row.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(after.view[i], padrow("row" + std::to_string(6 + i)));
  EXPECT_EQ((std::vector<int>{after.x, after.y}), (std::vector<int>{1, 1}));
}

TEST_F(descscreen, theampersandisshownbeforethecolourkeyisread) {
  std::string text;
  // Left without a value: the run starts from a text that has no colours yet.
  colorarray colors;
  type("&rx");
  keys->keys.push_back(key::esc);
  ASSERT_TRUE(editor.runedit(text, colors));
  ASSERT_EQ(keys->shots.size(), 4u);
  EXPECT_EQ(keys->shots[1].view[0], padrow("&"));
  // The "&" is on the screen but the cursor has not moved past it, because the colour key is still
  // to come.
  EXPECT_EQ((std::vector<int>{keys->shots[1].x, keys->shots[1].y}), (std::vector<int>{1, 1}));
  // Read after "r" and before "x": the first cell already has colour 4.
  EXPECT_EQ(keys->shots[2].viewfg16, "4" + std::string(79, 'B'));
  EXPECT_EQ(text, "x\n");
  // The typed character takes the chosen colour, while the line break added on storing has the
  // base colour B.
  EXPECT_EQ(colors, std::string("\x04\x0B"));
}

TEST_F(descscreen, everyrunstartsininsertmode) {
  std::string text = "abc\n";
  colorarray colors = std::string(4, '\x0B');
  script({key::ins, key::esc});
  ASSERT_TRUE(editor.runedit(text, colors));
  EXPECT_EQ(console::char_at(78, 23), 'I');
  // Shots pile up over the runs of one test, so they are cleared to make shots[0] the opening of
  // the second run.
  keys->shots.clear();
  type("Z");
  keys->keys.push_back(key::esc);
  ASSERT_TRUE(editor.runedit(text, colors));
  EXPECT_EQ(keys->shots[0].mode, ' ');
  // Had the first run's overwrite mode lasted, "Z" would have replaced the "a" and given "Zbc".
  EXPECT_EQ(text, "Zabc\n");
}

struct leavecase {
  const char* name;
  std::string text;
  colorarray colors;
  std::string stored;
  std::string storedcolors;
};

// A run without a change must not tidy the text: no line break is added and no blank is dropped.
// The first case gives each of its 9 characters a different colour, so a shift by one would show.
TEST_F(descscreen, escatoncehandsbackthetextasitcame) {
  const std::vector<leavecase> cases = {
      {"a last line without its line break, trailing blanks", "  ab  \nxy", std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09", 9),
       "  ab  \nxy", std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09", 9)},
      {"no colour array: an empty image and an empty colour array", "", std::nullopt, "", ""},
      {"blank lines at the end", "one\n\n\n", std::string(6, '\x0E'), "one\n\n\n", std::string(6, '\x0E')},
  };
  for (const leavecase& c : cases) {
    std::string text = c.text;
    colorarray colors = c.colors;
    script({key::esc});
    ASSERT_TRUE(editor.runedit(text, colors)) << c.name;
    EXPECT_EQ(text, c.stored) << c.name;
    // Checked before colors is dereferenced below. A missing array comes back as an empty one, not
    // as no value.
    ASSERT_TRUE(colors.has_value()) << c.name;
    EXPECT_EQ(*colors, c.storedcolors) << c.name;
  }
}

TEST_F(descscreen, tabalsostores) {
  std::string text = "old";
  colorarray colors = std::string(3, '\x07');
  type("n");
  keys->keys.push_back(key::tab);
  ASSERT_TRUE(editor.runedit(text, colors));
  // Unlike an untouched text, a changed one gets a line break after its last line.
  EXPECT_EQ(text, "nold\n");
}

TEST_F(descscreen, atexttoolongfortheimageisrefusedandleftwhole) {
  // Opens the window to the whole screen, so that the gotoxy below counts in screen rows.
  console::window(1, 1, 80, 25);
  console::gotoxy(1, 14);
  // Fills row 14 with x so that the cells the message leaves alone can be told from those it
  // overwrites.
  console::cputs(std::string(80, 'x'));
  std::string text;
  for (int i = 0; i < 21; ++i) text += "line\n";
  const std::string original = text;
  colorarray colors = std::string(text.size(), '\x07');
  const colorarray originalcolors = colors;
  // A marker to show that a refused run does not replace the text being previewed.
  editor.desc = "preview";
  EXPECT_FALSE(editor.runedit(text, colors));
  EXPECT_EQ(text, original);
  EXPECT_EQ(colors, originalcolors);
  EXPECT_EQ(editor.desc, "preview");
  EXPECT_TRUE(keys->shots.empty()) << "a key was read";
  // The message is padded to 77 cells, columns 3 to 79. The x cells at 1, 2 and 80 survive: 2 + 77
  // + 1 = 80.
  EXPECT_EQ(console::row_text(14), "xx" + padrow("Description too long for the editor: more than 20 rows.").substr(0, 77) + "x");
  EXPECT_EQ(console::row_fg(14).substr(2, 77), std::string(77, '7'));
}

}  // namespace
