// Typing, word wrap, the colour marker and the row editing keys, driven through the key
// operations on an edit image: rows before, cursor, keys, rows after, cursor after.
// Rows hold their text from column 0; cells are 0-based.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "imagehelpers.h"

namespace {

using namespace descedittest;
namespace key = console::key;
using keys = std::vector<std::uint16_t>;

// One worked example: the image before, the cursor cell, the keys, and the rows and cursor
// expected afterwards. Cells count through the image at 80 to a row, so cursor 85 is row 1, column
// 5. The two last fields have defaults, so a case that doesn't care about colours simply ends
// after cursorafter.
struct editcase {
  const char* name;
  std::vector<std::string> before;
  // Colour of the text in before. A case picks 7 here when it must tell old text from typed text,
  // which comes out in 11.
  std::uint8_t beforecolor;
  int cursor;
  keys input;
  std::vector<std::string> after;
  int cursorafter;
  int colorfrom = -1;   // when >= 0, the cells from here must have the colours of colorsafter
  // One hex digit per cell, B being 11. Its length also decides how many cells are compared.
  std::string colorsafter = "";
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of editcase; a
// failing case is then reported by its name.
void PrintTo(const editcase& c, std::ostream* os) { *os << c.name; }

std::string x(int n) { return std::string(n, 'x'); }
// Fills s with blanks up to column col. s must not be longer than col, because the subtraction is
// unsigned and would wrap. pad("a", 76) + "end" puts "end" in columns 76-78.
std::string pad(const std::string& s, int col) { return s + std::string(col - s.size(), ' '); }
// Twenty rows, the last one holding text.
std::vector<std::string> lastrow(const std::string& text) {
  // The empty rows above the text survive textrows, which drops blank rows only at the end, so the
  // result serves both as a before and as an after.
  std::vector<std::string> rows(imagerows);
  rows.back() = text;
  return rows;
}

std::vector<std::string> ctrlybefore() {
  std::vector<std::string> rows(imagerows);
  rows[0] = "one";
  rows[1] = "two";
  rows[2] = "three";
  rows[19] = "last";
  return rows;
}
// Nineteen rows, not twenty: deleting row 1 pulls "last" up from row 19 to row 18, and textrows
// leaves out the blank row that is then at the bottom.
std::vector<std::string> ctrlyafter() {
  std::vector<std::string> rows(19);
  rows[0] = "one";
  rows[1] = "three";
  rows[18] = "last";
  return rows;
}

// Expected rows carry no trailing blanks, since textrows strips them; a typed blank at a row's end
// shows only in the cursor or the colours. In the second case 74 cells of 7 are followed by 11 of
// B: the six blanks in columns 74-79 and the five letters of "hello" in the next row.
const std::vector<editcase> editcases = {
    // typing, insert and overwrite, word wrap
    {"three letters into an empty image", {}, 11, 0, typed("abc"), {"abc"}, 3, 0, "BBB"},
    {"a word typed at the row's end wraps whole", {x(74)}, 7, 74, typed(" hello"), {x(74), "hello"}, 85, 0,
     std::string(74, '7') + std::string(11, 'B')},
    {"the wrapped word goes before the next row's text, a blank between", {x(74), "next"}, 11, 74, typed(" hello"),
     {x(74), "hello next"}, 85},
    {"a letter after a space in column 78 goes to the next row", {x(78), "next"}, 11, 78, typed(" a"),
     {x(78), "a next"}, 81},
    {"insertion into a row with room moves nothing else", {"abc", "second", "third"}, 11, 1, typed("Z"),
     {"aZbc", "second", "third"}, 2},
    {"insertion into a full row carries its last word into the next row", {x(70) + " abcdefgh", "next row here", "third"},
     11, 5, typed("z"), {"xxxxxz" + x(65), "abcdefgh next row here", "third"}, 6},
    {"typing in row 19 inserts", lastrow("abcdef"), 11, 1522, typed("Z"), lastrow("abZcdef"), 1523},
    {"overwrite mode replaces the first letter of a word", {"hello world"}, 11, 6, keys{key::ins} + typed("W"),
     {"hello World"}, 7},
    // the colour choice
    {"& r x y at the end of a row adds a red xy", {"abc"}, 11, 3, typed("&rxy"), {"abcxy"}, 5, 0, "BBB44"},
    {"& r then a cursor key leaves nothing in the text", {"abc"}, 11, 3, typed("&r") + keys{key::right}, {"abc"}, 4, 0,
     "BBBB"},
    {"& then a letter that chooses no colour: the & and then the letter", {"abc"}, 11, 3, typed("&z"), {"abc&z"}, 5,
     0, "BBBBB"},
    {"& then an arrow key types nothing more", {"abc"}, 11, 3, typed("&") + keys{key::left}, {"abc&"}, 3},
    // Enter
    {"Enter in column 79 inserts an empty row", {"hello", "world"}, 11, 79, {key::enter}, {"hello", "", "world"}, 80},
    {"Enter after the text breaks the row", {"hello", "world"}, 11, 5, {key::enter}, {"hello", "", "world"}, 80},
    {"Enter in column 0 moves the row down", {"hello", "world"}, 11, 0, {key::enter}, {"", "hello", "world"}, 80},
    {"Enter in a word wraps the next row back", {"Hello world", "Second line"}, 11, 6, {key::enter},
     {"Hello", "world", "Second line"}, 80},
    {"Enter moves the next row down whole", {"Hello world", "A door leads north."}, 11, 6, {key::enter},
     {"Hello", "world", "A door leads north."}, 80},
    // Backspace
    {"Backspace in column 0 joins the row to the row above", {"hello", "world foo"}, 11, 80, {key::backspace},
     {"hello world foo"}, 6},
    {"Backspace in column 0 carries up the words that fit", {"one two", std::string(70, 'w') + " rest"}, 11, 80,
     {key::backspace}, {"one two " + std::string(70, 'w'), "rest"}, 8},
    {"Backspace in column 0 without room steps to column 79", {pad("a", 76) + "end", "Start here"}, 11, 80,
     {key::backspace}, {pad("a", 76) + "end", "Start here"}, 79},
    {"Backspace in column 0 does not join a word to the text above", {x(74), "world"}, 11, 80, {key::backspace},
     {x(74), "world"}, 79},
    {"Backspace on an empty row deletes it", {"one", "", "two"}, 11, 80, {key::backspace}, {"one", "two"}, 0},
    {"Backspace inside a row closes it up", {"hello world", "second"}, 11, 6, {key::backspace},
     {"helloworld", "second"}, 5},
    // Del
    {"Del on an empty row deletes it", {"one", "", "two"}, 11, 80, {key::del}, {"one", "two"}, 80},
    {"Del past the text joins the next row", {"hello", "world", "foo"}, 11, 5, {key::del}, {"helloworld", "foo"}, 5},
    {"Del on text leaves the indented row below alone", {"hello world", "  indented", "last"}, 11, 0, {key::del},
     {"ello world", "  indented", "last"}, 0},
    // Ctrl+Y
    {"Ctrl+Y deletes the row", ctrlybefore(), 11, 82, {key::ctrl_y}, ctrlyafter(), 80},
};

// Which keys type: letters and digits by their character whatever the key, space and
// punctuation by their main-keyboard codes only.
TEST(typingkeys, keysthattypeandkeysthatdonot) {
  // The low byte of a code is its character, the high byte tells keys with the same character
  // apart.
  struct typingcase {
    std::uint16_t code;
    bool types;
  };
  // The pairs matter here: 0x4838 types its 8 although 0x4E2B does not type its +, and a blank
  // types as 0x3920 but not as 0x0020.
  const std::vector<typingcase> cases = {
      {0x1E61, true},  {0x1E41, true},  {0x0B30, true},  {0x4838, true},  {0x3920, true},  {0x0D2B, true},
      {0x297E, true},  {0x2B5C, true},  {0x2822, true},  {0x4E2B, false}, {0x4A2D, false}, {0x372A, false},
      {0x532E, false}, {0x0E08, false}, {0x1C0D, false}, {0x0F09, false}, {0x3B00, false}, {0x0020, false},
      {0x3900, false}, {0x1A7B, true},  {0x2B7C, true},  {0x1B7D, true},
  };
  for (const typingcase& c : cases) {
    EXPECT_EQ(typingkey(c.code), c.types) << std::hex << c.code;
    // A new image and state for each code, so that nothing typed or moved by one code can reach
    // the check of the next.
    editimage img;
    editstate st;
    editkey(img, st, c.code);
    // Checks that editkey agrees with typingkey: a refused code must leave cell 0 blank, whatever
    // else the key does.
    EXPECT_EQ(img.ch(0), c.types ? (c.code & 0xFF) : ' ') << std::hex << c.code;
  }
}

TEST(typingkeys, typingpasttheviewslastcellscrollsit) {
  editimage img;
  editstate st = cursorat(lastrelpos);
  drive(img, st, typed("a"));  // from column 79 the letter goes to column 0 of the next row
  EXPECT_EQ(img.ch(560), 'a');
  // The view moves down by one whole row: topleft goes from 0 to 80, and relpos is 561 - 80 = 481.
  EXPECT_EQ((std::vector<int>{st.curpos, st.topleft, st.relpos}), (std::vector<int>{561, 80, 481}));
}

class worked : public ::testing::TestWithParam<editcase> {};

// Runs one case: builds the image, places the cursor, feeds the keys, then compares. No history is
// passed to drive, so undo and redo would do nothing in these cases.
TEST_P(worked, keysgivetherowsandcursor) {
  const editcase& c = GetParam();
  editimage img = imagewith(c.before, c.beforecolor);
  editstate st = cursorat(c.cursor);
  drive(img, st, c.input);
  EXPECT_EQ(textrows(img), c.after);
  EXPECT_EQ(st.curpos, c.cursorafter);
  // Checked in every case, since a key may move the cursor correctly and still leave relpos or
  // topleft behind.
  EXPECT_TRUE(viewholdscursor(st));
  if (c.colorfrom >= 0) {
    EXPECT_EQ(colors(img, c.colorfrom, static_cast<int>(c.colorsafter.size())), c.colorsafter);
  }
}

// gtest numbers the cases by their place in the list, so a case added in the middle shifts the
// numbers of those after it.
INSTANTIATE_TEST_SUITE_P(examples, worked, ::testing::ValuesIn(editcases));

}  // namespace
