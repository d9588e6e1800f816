// The colour choice: "&" and the key after it, the colour marker and its countdown. The
// marker is shown on the screen only: the text holds what is typed.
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

// One run of keys. The cursor and colorfrom are cells of the whole image, so 83 is column 3 of row
// 1.
struct choicecase {
  const char* name;
  std::vector<std::string> before;
  int cursor;
  keys input;
  std::vector<std::string> after;
  int cursorafter;
  int colorfrom;
  std::string colorsafter;  // hex digits from colorfrom
  int typingcolor;
};

void PrintTo(const choicecase& c, std::ostream* os) { *os << c.name; }

// Fills columns 0 to 78, which leaves column 79 for the typed letter. It has to stay above
// choicecases, which reads it while being initialised: objects at namespace scope are set up in
// the order they are defined.
const std::string y79(79, 'y');

// Typing starts in colour 11, so an untouched cell reads B. In the first case "&r" chooses 4 for
// the x and "&&" goes back to 11 for the y, which gives "4B". In the carried word, "abZcde" lands
// at cell 80 and each letter keeps its colour: only the Z is 4.
const std::vector<choicecase> choicecases = {
    {"a second & chooses colour 11", {}, 0, typed("&rx&&y"), {"xy"}, 2, 0, "4B", 11},
    {"the marker is replaced, the next letters are inserted", {"abc"}, 0, typed("&rxy"), {"xyabc"}, 2, 0, "44BBB", 4},
    {"overwrite mode: & replaces the cell, the next letter replaces the &", {"abc"}, 1,
     keys{key::ins} + typed("&gZ"), {"aZc"}, 2, 0, "B2B", 2},
    {"a second & while the marker waits chooses again", {"abc"}, 3, typed("&r&gx"), {"abcx"}, 4, 0, "BBB2", 2},
    {"a cursor key drops the waiting marker", {"abc"}, 3, typed("&r") + keys{key::left} + typed("x"), {"abxc"}, 3,
     0, "BBBB", 11},
    {"a colour choice puts nothing into the text", {std::string(73, 'x') + " abcde"}, 76, typed("&r"),
     {std::string(73, 'x') + " abcde"}, 76, 76, "BBBB", 4},
    {"the letter after the marker is inserted, carrying its word on", {std::string(73, 'x') + " abcde"}, 76,
     typed("&rZ"), {std::string(73, 'x'), "abZcde"}, 83, 80, "BB4BBB", 4},
    {"a letter typed in column 79 after a word of 79 ends it in the chosen colour", {y79}, 79, typed("&rq"),
     {y79 + "q"}, 80, 79, "4B", 4},
};

class colourchoice : public ::testing::TestWithParam<choicecase> {};

TEST_P(colourchoice, keysgiverowscolours) {
  const choicecase& c = GetParam();
  editimage img = imagewith(c.before);
  editstate st = cursorat(c.cursor);
  drive(img, st, c.input);
  EXPECT_EQ(textrows(img), c.after);
  EXPECT_EQ(st.curpos, c.cursorafter);
  // The length of colorsafter decides how many cells are compared: "BBBB" from cell 76 covers 76
  // to 79.
  EXPECT_EQ(colors(img, c.colorfrom, static_cast<int>(c.colorsafter.size())), c.colorsafter);
  EXPECT_EQ(st.typingcolor, c.typingcolor);
  EXPECT_TRUE(viewholdscursor(st));
}

INSTANTIATE_TEST_SUITE_P(cases, colourchoice, ::testing::ValuesIn(choicecases));

TEST(colourchoicelimits, nothingistypedonthelastcell) {
  // "&" is refused there, and the colour letter after it goes with it.
  for (const keys& input : {typed("&r"), typed("&&"), typed("a"), typed(" ")}) {
    editimage img;
    editstate st = cursorat(lastcell);
    // The whole state is compared with this copy, so a changed typing colour or a started
    // countdown fails the test as well as a moved cursor.
    const editstate before = st;
    drive(img, st, input);
    EXPECT_TRUE(img == editimage());
    EXPECT_TRUE(st == before);
  }
}

TEST(colourchoicelimits, everychoiceletterchoosesitscolour) {
  // The order matters: a letter's place plus one is its colour, so b is 1, r is 4 and W is 15.
  const std::string letters = "bgcrmywKBGCRMYW";
  for (std::size_t i = 0; i < letters.size(); ++i) {
    editimage img;
    editstate st;
    // The std::string is needed for + to append the letter; on a bare literal it would move the
    // pointer.
    drive(img, st, typed(std::string("&") + letters[i]));
    EXPECT_EQ(st.typingcolor, static_cast<int>(i + 1)) << letters[i];
    EXPECT_EQ(st.markercountdown, 2);
    // The choice alone sets only the typing colour; the letter typed next shows that the colour
    // reaches a cell.
    drive(img, st, typed("x"));
    EXPECT_EQ(img.color(0), i + 1) << letters[i];
  }
}

}  // namespace
