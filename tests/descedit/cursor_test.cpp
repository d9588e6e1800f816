// Cursor movement and the view: the cells the cursor visits and the first cell of the view
// after each key, and the typing colour the movement keys take. Cells are 0-based.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "imagehelpers.h"

namespace {

using namespace descedittest;
namespace key = console::key;

// Where the cursor and the view stand, both as cells of an image of 20 rows of 80. The view shows
// seven rows, 560 cells, so topleft goes no further than 1040, the start of row 13. The defaulted
// comparison is what lets whole lists of places be compared.
struct place {
  int curpos;
  int topleft;
  bool operator==(const place&) const = default;
};

void PrintTo(const place& p, std::ostream* os) { *os << "(cursor " << p.curpos << ", view " << p.topleft << ")"; }

// A start, the keys pressed from it and the place expected after each one. The lists input and
// after need the same length, since one place is recorded for each key.
struct movecase {
  const char* name;
  std::vector<std::string> rows;
  place start;
  std::vector<std::uint16_t> input;
  std::vector<place> after;  // after each key
};

void PrintTo(const movecase& c, std::ostream* os) { *os << c.name; }

// The rows above the word stay empty, so the text starts at cell row * 80: "  far" in row 15 has
// its f at 1202 and its r at 1204.
std::vector<std::string> wordinrow(int row, const std::string& text) {
  std::vector<std::string> rows(row + 1);
  rows[row] = text;
  return rows;
}

// PgUp and PgDn move by six rows, 480 cells, so one row of the old view stays visible: 1000 with
// the view at 880 becomes 520 and 400. Near the end PgDn goes to cell 1520 instead, as from 580.
// Word jumps land on a word's first or last letter and show pages of seven rows: a word in row 8
// or 9 gives a view from row 7 (560), and one in row 15 would give row 14 but is held at row 13
// (1040).
const std::vector<movecase> movecases = {
    {"three PgDn from cell 0", {}, {0, 0}, {key::pgdn, key::pgdn, key::pgdn}, {{480, 480}, {960, 960}, {1520, 1040}}},
    {"two PgDn from cell 100", {}, {100, 0}, {key::pgdn, key::pgdn}, {{580, 480}, {1520, 1040}}},
    {"three PgUp from cell 1520", {}, {1520, 1040}, {key::pgup, key::pgup, key::pgup},
     {{1040, 560}, {560, 80}, {0, 0}}},
    {"PgUp keeps the screen position six rows up", {}, {1000, 880}, {key::pgup}, {{520, 400}}},
    {"Right from column 79 and Left back", {}, {79, 0}, {key::right, key::left}, {{80, 0}, {79, 0}}},
    {"Right from the view's last cell scrolls one row", {}, {559, 0}, {key::right}, {{560, 80}}},
    {"Left from the view's first cell scrolls up", {}, {80, 80}, {key::left}, {{79, 0}}},
    {"Left at cell 0 stays", {}, {0, 0}, {key::left}, {{0, 0}}},
    {"Right stops at cell 1599", {}, {1598, 1040}, {key::right, key::right}, {{1599, 1040}, {1599, 1040}}},
    {"Down from the view's bottom row scrolls", {}, {485, 0}, {key::down}, {{565, 80}}},
    {"Down from row 18 with the view at rows 12 to 18", {}, {1443, 960}, {key::down, key::down},
     {{1523, 1040}, {1523, 1040}}},
    {"Up from the view's top row scrolls, Up in row 0 stays", {}, {85, 80}, {key::up, key::up}, {{5, 0}, {5, 0}}},
    {"Home and End go to columns 0 and 79", {}, {165, 0}, {key::home, key::end}, {{160, 0}, {239, 0}}},
    {"Ctrl+Right to the end of the word and the next", {"go north now"}, {3, 0}, {key::ctrl_right, key::ctrl_right},
     {{7, 0}, {11, 0}}},
    {"Ctrl+Left to the start of the word before", {"go north now"}, {9, 0}, {key::ctrl_left, key::ctrl_left},
     {{3, 0}, {0, 0}}},
    {"Ctrl+Right to a word in row 15 shows rows 13 to 19", wordinrow(15, "  far"), {0, 0}, {key::ctrl_right},
     {{1204, 1040}}},
    {"Ctrl+Left to a word in row 15 shows rows 13 to 19", wordinrow(15, "  far"), {1530, 1040}, {key::ctrl_left},
     {{1202, 1040}}},
    {"a word jump pages the view even when the word was visible", wordinrow(8, "word"), {760, 240},
     {key::ctrl_left}, {{640, 560}}},
    {"Ctrl+Right with no word after goes back to the last one", {"abc"}, {10, 0}, {key::ctrl_right}, {{2, 0}}},
    {"Ctrl+Left with no word before goes on to the next one", wordinrow(9, "next"), {5, 0}, {key::ctrl_left},
     {{720, 560}}},
    {"word jumps in an empty image go to cell 0", {}, {1000, 960}, {key::ctrl_left, key::pgdn, key::ctrl_right},
     {{0, 0}, {480, 480}, {0, 0}}},
};

class movement : public ::testing::TestWithParam<movecase> {};

TEST_P(movement, cursorandview) {
  const movecase& c = GetParam();
  editimage img = imagewith(c.rows);
  const editimage before = img;
  editstate st;
  st.curpos = static_cast<std::int16_t>(c.start.curpos);
  st.topleft = static_cast<std::int16_t>(c.start.topleft);
  // relpos is the cursor's offset inside the view and has to agree with the other two fields. The
  // check below stops a case whose start lies outside its view before any key is pressed.
  st.relpos = static_cast<std::int16_t>(c.start.curpos - c.start.topleft);
  ASSERT_TRUE(viewholdscursor(st));
  std::vector<place> seen;
  // The keys go in one at a time so that each place on the way is recorded; a single call with all
  // of them would show only the last.
  for (std::uint16_t k : c.input) {
    drive(img, st, {k});
    seen.push_back({st.curpos, st.topleft});
    EXPECT_TRUE(viewholdscursor(st)) << "after key " << std::hex << k;
  }
  EXPECT_EQ(seen, c.after);
  // Checked once after all the keys, against the copy taken before the first.
  EXPECT_TRUE(img == before) << "movement changed the image";
}

INSTANTIATE_TEST_SUITE_P(keys, movement, ::testing::ValuesIn(movecases));

// The typing colour after one key: the colour of the cell the cursor was on, when the key
// takes it; the old typing colour (9 here) when it does not.
struct colorcase {
  const char* name;
  int cursor;
  std::uint16_t input;
  int typingcolor;
};

// The image holds no text, so the word jumps find no word, yet they still take the colour of the
// cell they leave.
TEST(typingcolour, movementkeystakethecolourofthecellleft) {
  // Every cell's colour is row % 15 + 1, so the colour taken tells which row it came from.
  const std::vector<colorcase> cases = {
      {"Left takes the colour of the cell it leaves", 85, key::left, 2},
      {"Left at cell 0 keeps it", 0, key::left, 9},
      {"Right at cell 1599 keeps it", 1599, key::right, 9},
      {"Up in row 0 keeps it", 5, key::up, 9},
      {"Down in row 19 keeps it", 1525, key::down, 9},
      {"Up takes the colour of the cell it leaves", 165, key::up, 3},
      {"Home in column 0 takes it without moving", 160, key::home, 3},
      {"End in column 79 takes it without moving", 239, key::end, 3},
      {"PgUp at cell 0 takes it", 0, key::pgup, 1},
      {"PgDn on cell 1520 takes it", 1520, key::pgdn, 5},
      {"Ctrl+Left in an empty image takes it", 250, key::ctrl_left, 4},
      {"Ctrl+Right in an empty image takes it", 250, key::ctrl_right, 4},
      {"Ins leaves it", 250, key::ins, 9},
      {"Backspace leaves it", 250, key::backspace, 9},
      {"Del leaves it", 250, key::del, 9},
      {"Enter takes the colour under the cursor", 250, key::enter, 4},
      {"an ignored key leaves it", 250, key::f1, 9},
  };
  for (const colorcase& c : cases) {
    editimage img;
    // Cell 250 is in row 3 and gets colour 4; cell 1520 is in row 19 and gets 19 % 15 + 1 = 5.
    // Rows 15 to 19 repeat the colours of rows 0 to 4.
    for (int n = 0; n < imagecells; ++n) img.setcolor(n, static_cast<std::uint8_t>(n / imagecols % 15 + 1));
    editstate st = cursorat(c.cursor);
    // Only row 8 has colour 9 and no case starts there, so a 9 afterwards means the key left the
    // typing colour alone.
    st.typingcolor = 9;
    drive(img, st, {c.input});
    EXPECT_EQ(st.typingcolor, c.typingcolor) << c.name;
  }
}

TEST(typingcolour, ctrlytakesthecolourofthecellthatmovesunderthecursor) {
  editimage img = imagewith({"one", "two"});
  // Cell 80 starts the second row and moves to cell 0 when the first row is removed. The old cell
  // 0 gets a different colour, so the 5 expected at the end can only have come up with the second
  // row, and a 6 would mean the colour was read before the removal.
  img.setcolor(80, 5);
  img.setcolor(0, 6);
  editstate st = cursorat(2);
  st.typingcolor = 9;
  drive(img, st, {key::ctrl_y});
  EXPECT_EQ(textrows(img), (std::vector<std::string>{"two"}));
  EXPECT_EQ(st.typingcolor, 5);
}

TEST(typingcolour, typedtextcontinuesinthecolourofthecellleft) {
  // The text is in colour 4 while the state still types in 11, so each cell shows which of the two
  // it got.
  editimage img = imagewith({"ab"}, 4);
  editstate st = cursorat(1);
  drive(img, st, typed("x") + std::vector<std::uint16_t>{key::right} + typed("y"));
  // "x" in the start colour 11, then Right leaves the "b" (colour 4): "y" is typed in colour 4.
  EXPECT_EQ(textrows(img), (std::vector<std::string>{"axby"}));
  // In cell order: the a in 4, the x in 11 (B), the b in 4 and the y in 4.
  EXPECT_EQ(colors(img, 0, 4), "4B44");
}

TEST(modeswitch, insswitchesbetweeninsertandoverwrite) {
  editimage img = imagewith({"abc"});
  editstate st;
  drive(img, st, {key::ins});
  EXPECT_TRUE(st.overwrite);
  // Overwrite mode is still on from the key before, so Z replaces the a. The second Ins turns it
  // off, and Y goes in before the b instead of replacing it.
  drive(img, st, typed("Z") + std::vector<std::uint16_t>{key::ins} + typed("Y"));
  EXPECT_FALSE(st.overwrite);
  EXPECT_EQ(textrows(img), (std::vector<std::string>{"ZYbc"}));
}

TEST(leaving, tabandescsetdoneandchangenothingelse) {
  for (std::uint16_t k : {key::tab, key::esc}) {
    editimage img = imagewith({"abc"});
    editstate st = cursorat(2);
    // The expected state is a copy that differs in done alone, so a change to the cursor, view,
    // mode or typing colour would fail the comparison.
    editstate expected = st;
    expected.done = 1;
    drive(img, st, {k});
    EXPECT_TRUE(st == expected);
    EXPECT_EQ(textrows(img), (std::vector<std::string>{"abc"}));
  }
}

}  // namespace
