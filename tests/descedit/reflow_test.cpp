// Ctrl+R: the paragraph at the cursor laid out afresh in rows of at most 79 columns, its first
// row's indentation, its inner blanks and its colours kept, the cursor on the same character;
// the other paragraphs untouched. Rows hold their text from column 0; cells are 0-based.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "imagehelpers.h"

namespace {

using namespace descedittest;
namespace key = console::key;
using rows = std::vector<std::string>;

std::string words(int count, const std::string& word) {
  std::string s;
  for (int i = 0; i < count; ++i) s += (i ? " " : "") + word;
  return s;
}

struct reflowcase {
  const char* name;
  std::string text;  // laid out as a description
  int cursor;
  rows after;
  int cursorafter;
};

void PrintTo(const reflowcase& c, std::ostream* os) { *os << c.name; }

const std::vector<reflowcase> reflowcases = {
    {"short rows are filled up", "one two\nthree\nfour five\n", 0, {"one two three four five"}, 0},
    {"indentation and the blanks between words stay", "   The hall  is dark.\nVery\ndark.\n", 0,
     {"   The hall  is dark. Very dark."}, 0},
    {"only the paragraph at the cursor", "a\nb\n\nc\nd\n  e\nf\n", 240, {"a", "b", "", "c d", "  e", "f"}, 240},
    {"the cursor stays on its character", "one two\nthree\nfour five\n", 161, {"one two three four five"}, 15},
    {"a long line broken inside a word is laid out by words", words(13, "abcdef") + "\n", 0,
     {words(11, "abcdef"), words(2, "abcdef")}, 0},
    {"a word longer than a row fills its row and goes on", "x " + std::string(100, 'y') + "\nz\n", 0,
     {"x", std::string(80, 'y'), std::string(20, 'y') + " z"}, 0},
};

class reflow : public ::testing::TestWithParam<reflowcase> {};

TEST_P(reflow, laysouttheparagraph) {
  const reflowcase& c = GetParam();
  editimage img;
  layoutimage(img, c.text, std::string(c.text.size(), '\x0B'));
  editstate st = cursorat(c.cursor);
  drive(img, st, {desckey::ctrl_r});
  EXPECT_EQ(textrows(img), c.after);
  EXPECT_EQ(st.curpos, c.cursorafter);
  EXPECT_TRUE(viewholdscursor(st));
}

INSTANTIATE_TEST_SUITE_P(paragraphs, reflow, ::testing::ValuesIn(reflowcases));

TEST(reflowcolours, everycharacterkeepsitscolourandthejoiningblankisthebasecolour) {
  editimage img(7);
  layoutimage(img, "ab\ncd\n", "\x04\x04\x07\x05\x05\x07");
  editstate st;
  drive(img, st, {desckey::ctrl_r});
  EXPECT_EQ(textrows(img), (rows{"ab cd"}));
  EXPECT_EQ(colors(img, 0, 5), "44755");
}

TEST(reflowlimits, keysthatchangenothingleavethecursor) {
  struct nothingcase {
    const char* name;
    std::string text;
    int cursor;
  };
  const std::vector<nothingcase> cases = {
      {"a blank row", "one\n\ntwo\n", 85},
      {"a paragraph laid out already", "one two\n", 30},
      {"a row that ends in a typed line break", "", 0},
  };
  for (const nothingcase& c : cases) {
    editimage img;
    layoutimage(img, c.text, std::string(c.text.size(), '\x0B'));
    editstate st = cursorat(c.cursor);
    if (c.text.empty()) drive(img, st, typed("one") + std::vector<std::uint16_t>{key::enter} + typed("two") +
                                           std::vector<std::uint16_t>{key::up});
    const editimage before = img;
    const editstate stbefore = st;
    drive(img, st, {desckey::ctrl_r});
    EXPECT_TRUE(img == before) << c.name;
    EXPECT_TRUE(st == stbefore) << c.name;
  }
}

TEST(reflowlimits, aparagraphthatwouldpushtextoutisleftasitis) {
  // A line of 160 characters (two rows) that reflows into three, a blank row, and another
  // paragraph down to the last row.
  std::string text = words(23, "abcdef") + "\n\n";
  for (int r = 3; r < imagerows; ++r) text += "row\n";
  editimage img;
  layoutimage(img, text, std::string(text.size(), '\x0B'));
  const editimage before = img;
  editstate st;
  drive(img, st, {desckey::ctrl_r});
  EXPECT_TRUE(img == before);
  EXPECT_EQ(st.curpos, 0);
}

}  // namespace
