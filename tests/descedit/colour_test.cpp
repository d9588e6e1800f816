// The colour choice: "&" and the key after it, the colour marker and its countdown.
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

const std::string y79(79, 'y');

const std::vector<choicecase> choicecases = {
    {"a second & chooses colour 11", {}, 0, typed("&rx&&y"), {"xy"}, 2, 0, "4B", 11},
    {"the marker is replaced, the next letters are inserted", {"abc"}, 0, typed("&rxy"), {"xyabc"}, 2, 0, "44BBB", 4},
    {"overwrite mode: & replaces the cell, the next letter replaces the &", {"abc"}, 1,
     keys{key::ins} + typed("&gZ"), {"aZc"}, 2, 0, "B2B", 2},
    {"& is inserted before a waiting marker", {"abc"}, 3, typed("&r&g"), {"abc&&"}, 3, 0, "BBB24", 2},
    {"after a cursor key the countdown has run out", {"abc"}, 3, typed("&r") + keys{key::left} + typed("x"),
     {"abxc&"}, 3, 0, "BB4B4", 4},
    {"an & carried to the next row with its word takes the colour there", {std::string(73, 'x') + " abcde"}, 76,
     typed("&r"), {std::string(73, 'x'), "ab&cde"}, 82, 80, "BB4BBB", 4},
    {"the marker carried with its word is replaced there", {std::string(73, 'x') + " abcde"}, 76, typed("&rZ"),
     {std::string(73, 'x'), "abZcde"}, 83, 80, "BB4BBB", 4},
    {"an & that ends a word of 80 stays in column 79 and takes the colour", {y79}, 79, typed("&r"), {y79 + "&"}, 79,
     79, "4B", 4},
};

class colourchoice : public ::testing::TestWithParam<choicecase> {};

TEST_P(colourchoice, keysgiverowscolours) {
  const choicecase& c = GetParam();
  editimage img = imagewith(c.before);
  editstate st = cursorat(c.cursor);
  drive(img, st, c.input);
  EXPECT_EQ(textrows(img), c.after);
  EXPECT_EQ(st.curpos, c.cursorafter);
  EXPECT_EQ(colors(img, c.colorfrom, static_cast<int>(c.colorsafter.size())), c.colorsafter);
  EXPECT_EQ(st.typingcolor, c.typingcolor);
  EXPECT_TRUE(viewholdscursor(st));
}

INSTANTIATE_TEST_SUITE_P(cases, colourchoice, ::testing::ValuesIn(choicecases));

TEST(colourchoicelimits, nothingistypedonthelastcell) {
  for (const keys& input : {typed("&"), typed("a"), typed(" ")}) {
    editimage img;
    editstate st = cursorat(lastcell);
    const editstate before = st;
    drive(img, st, input);  // "&" reads no further key: the script would run out
    EXPECT_TRUE(img == editimage());
    EXPECT_TRUE(st == before);
  }
}

TEST(colourchoicelimits, everychoiceletterchoosesitscolour) {
  const std::string letters = "bgcrmywKBGCRMYW";
  for (std::size_t i = 0; i < letters.size(); ++i) {
    editimage img;
    editstate st;
    drive(img, st, typed(std::string("&") + letters[i]));
    EXPECT_EQ(st.typingcolor, static_cast<int>(i + 1)) << letters[i];
    EXPECT_EQ(img.color(0), i + 1) << letters[i];
    EXPECT_EQ(st.markercountdown, 2);
  }
}

}  // namespace
