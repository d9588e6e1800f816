// Laying a description out into the edit image and storing the image back; which texts fit.
// Image rows and cells are 0-based.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "descedit/descedit.h"
#include "descedit/editimage.h"
#include "imagehelpers.h"

namespace {

using namespace descedittest;

// Colour bytes from hex digits: "4B" is colour 4, then 11.
std::string hexcolors(const std::string& digits) {
  std::string s;
  // Each digit is converted alone into a raw byte of 0-15; std::stoi throws on a character that is
  // no hex digit.
  for (char d : digits) s.push_back(static_cast<char>(std::stoi(std::string(1, d), nullptr, 16)));
  return s;
}

// The way back from hexcolors, for readable failures. Just the low four bits are shown, so bytes
// that differ only above them look equal here.
std::string hexof(const std::string& colors) {
  std::string s;
  for (char c : colors) s.push_back("0123456789ABCDEF"[static_cast<unsigned char>(c) & 0x0F]);
  return s;
}

struct layoutcase {
  const char* name;
  std::string text;
  // Line breaks count as characters and need a digit too, though it is not kept: stored breaks
  // come out as B.
  std::string colors;  // hex digits, one per character of text
  std::vector<std::string> rows;  // the image rows (trailing blanks and blank rows at the end left out)
  // Differs from text where lay-out or storing normalises it: a missing last break is added,
  // trailing blanks and blank rows at the end go, and a line longer than a row comes back as
  // several lines.
  std::string stored;
  std::string storedcolors;  // hex digits
};

// Two different halves, so a row that is shifted or cut in the wrong place does not compare equal.
const std::string s80 = std::string(40, 'a') + std::string(40, 'b');
const std::string s85 = s80 + "ccccc";

// Trace of "  ab  " with colours 1234567: cells 0-3 keep 1234, colours 5 and 6 go with the
// trailing blanks, 7 belonged to the line break, and the stored break gets B, so "1234B" remains.
const std::vector<layoutcase> layoutcases = {
    {"empty text: all rows blank, stored empty", "", "", {}, "", ""},
    {"one line without a line break gets one", "abc", "123", {"abc"}, "abc\n", "123B"},
    {"two empty lines then a line", "\n\nline\n", "4444444", {"", "", "line"}, "\n\nline\n", "BB4444B"},
    {"blank rows at the end are dropped", "line\n\n\n", "4444477", {"line"}, "line\n", "4444B"},
    {"a line of 80 characters takes exactly one row", s80 + "\nnext\n", std::string(80, '2') + "3333333",
     {s80, "next"}, s80 + "\nnext\n", std::string(80, '2') + "B3333B"},
    {"a line of 85 characters goes on in the next row", s85 + "\n", std::string(86, '5'), {s80, "ccccc"},
     s80 + "\nccccc\n", std::string(80, '5') + "B" + "55555B"},
    {"leading blanks kept, trailing blanks dropped", "  ab  \n", "1234567", {"  ab"}, "  ab\n", "1234B"},
    {"every stored line break has colour 11", "ab\n\ncd\n", "4444444", {"ab", "", "cd"}, "ab\n\ncd\n",
     "44BB44B"},
    {"inner blanks keep their colours", "a b\n", "1237", {"a b"}, "a b\n", "123B"},
};

void PrintTo(const layoutcase& c, std::ostream* os) { *os << c.name; }

class layout : public ::testing::TestWithParam<layoutcase> {};

TEST_P(layout, laysoutandstoresback) {
  const layoutcase& c = GetParam();
  editimage img;
  img.put(500, 'z', 3);  // lay-out replaces whatever the image held
  layoutimage(img, c.text, hexcolors(c.colors));
  EXPECT_EQ(textrows(img), c.rows);

  // Filled beforehand to show that storeimage replaces both strings instead of adding to them.
  std::string text = "old", colors = "old";
  storeimage(img, text, colors);
  EXPECT_EQ(text, c.stored);
  EXPECT_EQ(hexof(colors), c.storedcolors);
}

INSTANTIATE_TEST_SUITE_P(descriptions, layout, ::testing::ValuesIn(layoutcases));

TEST(layoutcolors, eachcharacterkeepsitscolourinitscell) {
  editimage img;
  // Digit 3 belongs to the line break, which takes up no cell: cell 2 is a blank of colour 11, and
  // "c" starts row 1 in cell 80 with colour 4.
  layoutimage(img, "ab\ncd", hexcolors("12345"));
  EXPECT_EQ(colors(img, 0, 3), "12B");
  EXPECT_EQ(colors(img, 80, 3), "45B");
}

TEST(layoutcolors, blanksmadebythelayoutarecolour11) {
  editimage img;
  // Cell 85 is column 5 of row 1, which the new text leaves empty, so the "z" can go only if
  // lay-out blanks the cells it puts no text in.
  img.put(85, 'z', 3);
  layoutimage(img, "ab\n\ncd", hexcolors("4444444"));
  EXPECT_EQ(colors(img, 0, 80), "44" + std::string(78, 'B'));
  EXPECT_EQ(colors(img, 80, 80), std::string(80, 'B'));
  // "cd" takes cells 160 and 161; from 162 to the end of the image all is blank.
  EXPECT_EQ(colors(img, 162, imagecells - 162), std::string(imagecells - 162, 'B'));
  EXPECT_EQ(img.ch(85), ' ');
}

TEST(layoutcolors, missingcoloursaretakenas11) {
  editimage img;
  // One colour for three characters: "b" and "c" lie past the end of the colour string and fall
  // back to 11.
  layoutimage(img, "abc", hexcolors("4"));
  EXPECT_EQ(colors(img, 0, 3), "4BB");
}

TEST(layoutlimits, onlythefirst20rowsareplaced) {
  std::string text;
  // Five lines more than the image has rows; line20 to line24 are left out without an error.
  for (int i = 0; i < 25; ++i) text += "line" + std::to_string(i) + "\n";
  editimage img;
  layoutimage(img, text, std::string(text.size(), '\x07'));
  const std::vector<std::string> rows = textrows(img);
  ASSERT_EQ(rows.size(), 20u);
  EXPECT_EQ(rows.front(), "line0");
  EXPECT_EQ(rows.back(), "line19");
}

TEST(layoutlimits, fullrowsstorebackwithoutlosingacharacter) {
  std::string text;
  // 1600 characters without a line break, each row with its own letter from A to T, so a lost or
  // moved character shows in the comparison.
  for (int r = 0; r < 20; ++r) text += std::string(80, static_cast<char>('A' + r));
  editimage img;
  layoutimage(img, text, std::string(text.size(), '\x02'));
  std::string stored, storedcolors;
  storeimage(img, stored, storedcolors);
  std::string expected;
  for (int r = 0; r < 20; ++r) expected += std::string(80, static_cast<char>('A' + r)) + "\n";
  EXPECT_EQ(stored, expected);
  // 20 rows of 80 characters and one line break each: 20 * 81 = 1620.
  EXPECT_EQ(stored.size(), 1620u);
  EXPECT_EQ(storedcolors.size(), stored.size());
}

struct fitcase {
  const char* name;
  std::string text;
  bool fits;
};

TEST(layoutlimits, fitsiswithin20rows) {
  auto lines = [](int n, const std::string& line) {
    std::string s;
    for (int i = 0; i < n; ++i) s += line + "\n";
    return s;
  };
  // Pairs on either side of the limit. A line of 81 characters takes two rows, so with 19 full
  // ones it needs 21. A line break ends its row and opens no further one, which is why 20 empty
  // lines still fit, and 1601 characters in one line need a 21st row for the last.
  const std::vector<fitcase> cases = {
      {"empty", "", true},
      {"20 short lines", lines(20, "x"), true},
      {"21 short lines", lines(21, "x"), false},
      {"20 lines of 80 characters", lines(20, std::string(80, 'x')), true},
      {"19 lines of 80 and one of 81", lines(19, std::string(80, 'x')) + std::string(81, 'x') + "\n", false},
      {"1600 characters in one line", std::string(1600, 'x'), true},
      {"1601 characters in one line", std::string(1601, 'x'), false},
      {"20 empty lines", std::string(20, '\n'), true},
      {"21 empty lines", std::string(21, '\n'), false},
  };
  // fits is called on the class, without an editor, so a text can be checked before one is made.
  for (const fitcase& c : cases) EXPECT_EQ(tdescedit::fits(c.text), c.fits) << c.name;
}

}  // namespace
