// The edges of the image: no key pushes text out of it, the writer never writes the last
// cell, retyping never duplicates a character, the cursor always stays in the view (also
// under long random key sequences). Cells are 0-based.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "console/console.h"
#include "descedit/writer.h"
#include "imagehelpers.h"

namespace {

using namespace descedittest;
namespace key = console::key;
using keys = std::vector<std::uint16_t>;
using rows = std::vector<std::string>;

// The text must be no longer than col: the count is unsigned, so a longer one would wrap to a huge
// number and make std::string throw.
std::string pad(const std::string& s, int col) { return s + std::string(col - s.size(), ' '); }

// Rows 0..19 given by index; every other row empty.
rows rowsat(std::initializer_list<std::pair<int, std::string>> given) {
  // The result has imagerows entries even when the last ones are empty, while textrows leaves out
  // empty rows at the end. The two compare equal directly only when row 19 holds text.
  rows r(imagerows);
  // The index is not checked, and of two entries for one row the later wins.
  for (const auto& [row, text] : given) r[row] = text;
  return r;
}

// A row whose text reaches column 78: an insertion carries "abcd" to the next row and moves
// everything after it 5 cells on.
const std::string fullrow = std::string(74, 'x') + " abcd";
const std::string endat78 = pad("", 76) + "end";  // in the last row: cells 1596-1598
// That row, an indented paragraph after it and text in the last row: a word carried out of
// row 0 needs a new row, which pushes the last row out.
const rows fullabove = [] {
  rows r(imagerows);
  r[0] = fullrow;
  r[1] = "  next";
  r[19] = pad("", 72) + "end";
  return r;
}();

struct losscase {
  const char* name;
  rows before;
  int cursor;
  bool overwrite;
  keys input;
};

// googletest finds this by argument lookup, so it has to stay in the namespace of losscase; a
// failure then shows the name of the case instead of its raw bytes.
void PrintTo(const losscase& c, std::ostream* os) { *os << c.name; }

const std::vector<losscase> losscases = {
    {"inserting a letter pushing the last row out", fullabove, 0, false, typed("a")},
    {"inserting a space pushing the last row out", fullabove, 0, false, typed(" ")},
    {"Enter in row 18 with text in row 19", rowsat({{18, "above"}, {19, "last"}}), 1442, false, {key::enter}},
    {"Enter in column 79 of row 18 with text in row 19", rowsat({{18, "above"}, {19, "last"}}), 1519, false, {key::enter}},
    {"& and a blank pushing the last row out", fullabove, 0, false, typed("& ")},
    {"Del joining a word too long for the last row", rowsat({{18, "a b"}, {19, std::string(79, 'y')}}), 1443, false,
     {key::del}},
    {"overwrite in column 79 carrying a word into a full last row",
     rowsat({{18, "a " + std::string(77, 'y')}, {19, std::string(79, 'd')}}), 1519, true, typed("z")},
};

class noloss : public ::testing::TestWithParam<losscase> {};

TEST_P(noloss, thekeydoesnothing) {
  const losscase& c = GetParam();
  const editimage before = imagewith(c.before);
  editimage img = before;
  editstate st = cursorat(c.cursor);
  st.overwrite = c.overwrite;
  st.typingcolor = 5;
  const editstate stbefore = st;
  drive(img, st, c.input);
  EXPECT_EQ(textrows(img), textrows(before));
  EXPECT_TRUE(img == before) << "colours changed";
  EXPECT_TRUE(st == stbefore);
}

INSTANTIATE_TEST_SUITE_P(nearafullimage, noloss, ::testing::ValuesIn(losscases));

// The same keys act when nothing would be pushed out.
struct keptcase {
  const char* name;
  rows before;
  int cursor;
  keys input;
  rows after;
};

// The parameterised tests run under the name nearafullimage/noloss, so this plain test can use the
// same suite name without mixing two fixtures in one suite.
TEST(noloss, thesamekeysactwhennothingislost) {
  // In the first case "a" and 74 x take 75 columns; with " abcd" that would be 80, so the word
  // goes to blank row 1 and row 19 stays where it is. In the third, "a" and 79 y make exactly 80,
  // which row 18 can hold.
  const std::vector<keptcase> cases = {
      {"inserting that carries a word into the blank rows", rowsat({{0, fullrow}, {19, pad("", 71) + "end"}}), 0,
       typed("a"), rowsat({{0, "a" + std::string(74, 'x')}, {1, "abcd"}, {19, pad("", 71) + "end"}})},
      {"Del in a full row moves no other row", rowsat({{18, std::string(80, 'c')}, {19, std::string(79, 'd')}}), 1440,
       {key::del}, rowsat({{18, std::string(79, 'c')}, {19, std::string(79, 'd')}})},
      {"Del joining a word of 80 into a row that is not the last", rowsat({{18, "a"}, {19, std::string(79, 'y')}}),
       1441, {key::del}, rowsat({{18, "a" + std::string(79, 'y')}})},
      {"inserting into a row with room moves no text in cell 1598", rowsat({{18, "short"}, {19, endat78}}), 1441,
       typed("a"), rowsat({{18, "sahort"}, {19, endat78}})},
      {"Enter in row 18 with row 19 empty", rowsat({{18, "above"}}), 1442, {key::enter},
       rowsat({{18, "ab"}, {19, "ove"}})},
      {"deleting a row is no loss", rowsat({{0, "one"}, {19, "last"}}), 1521, {key::ctrl_y}, rowsat({{0, "one"}})},
  };
  for (const keptcase& c : cases) {
    editimage img = imagewith(c.before);
    editstate st = cursorat(c.cursor);
    drive(img, st, c.input);
    // A copy, since the case is const. Empty rows at the end are cut to match textrows: the 20
    // entries of the ctrl_y case shrink to the single row "one".
    rows expected = c.after;
    while (!expected.empty() && expected.back().empty()) expected.pop_back();
    EXPECT_EQ(textrows(img), expected) << c.name;
  }
}

// A word of 80 letters fills its row, except the last row, where it would reach cell 1599:
// there the letter that makes it is refused.
TEST(lastcell, awordof80lettersfillsitsrowbutnotthelastone) {
  struct writercase {
    const char* name;
    rows before;
    int cursor;
    int at;  // where the letter goes, -1 when refused
    rows after;
  };
  const std::vector<writercase> cases = {
      {"column 79 of row 18 next to a word of 79", rowsat({{18, std::string(79, 'y')}}), 1519, 1519,
       rowsat({{18, std::string(79, 'y') + "z"}})},
      {"inside a word of 79 in the last row", rowsat({{19, std::string(79, 'y')}}), 1525, -1,
       rowsat({{19, std::string(79, 'y')}})},
  };
  for (const writercase& c : cases) {
    editimage img = imagewith(c.before);
    const editimage before = img;
    editstate st = cursorat(c.cursor);
    const editstate stbefore = st;
    const int at = outputchar(img, c.at == 1519, st, 'z', 4);
    EXPECT_EQ(at, c.at) << c.name;
    EXPECT_EQ(img.ch(lastcell), ' ') << c.name;
    EXPECT_EQ(textrows(img), textrows(imagewith(c.after))) << c.name;
    if (at < 0) {
      EXPECT_TRUE(img == before) << c.name;
      EXPECT_TRUE(st == stbefore) << c.name;
    }
  }
}

TEST(lastcell, delonthelastcelldeletesitscharacter) {
  const std::string row19 = std::string(79, 'q') + "Z";  // laid out from a long line
  editimage img = imagewith(rowsat({{19, row19}}));
  editstate st = cursorat(lastcell);
  drive(img, st, {key::del});
  EXPECT_EQ(textrows(img), rowsat({{19, std::string(79, 'q')}}));
}

// Del on the "a" moves the Z from cell 1599 to 1598. If the old cell were not blanked, the row
// would end in "ZZ".
TEST(lastcell, retypingdoesnotleaveacopyinthelastcell) {
  const std::string row19 = "ab" + std::string(77, 'q') + "Z";
  editimage img = imagewith(rowsat({{19, row19}}));
  editstate st = cursorat(1520);
  drive(img, st, {key::del});
  EXPECT_EQ(textrows(img), rowsat({{19, "b" + std::string(77, 'q') + "Z"}}));
}

// The cursor is in column 10, yet all of cells 1520 to 1599 must go; a single q left in the last
// cell would keep row 19 in textrows.
TEST(lastcell, ctrlyemptiesthewholelastrow) {
  editimage img = imagewith(rowsat({{0, "keep"}, {19, std::string(80, 'q')}}));
  editstate st = cursorat(1530);
  drive(img, st, {key::ctrl_y});
  EXPECT_EQ(textrows(img), rows{"keep"});
  EXPECT_EQ(st.curpos, 1520);
}

// The cursor goes to column 0 of row 18, not to 1445 behind "above".
TEST(lastcell, backspaceonanemptyrow19onlymovesthecursor) {
  const editimage before = imagewith(rowsat({{18, "above"}}));
  editimage img = before;
  editstate st = cursorat(1520);
  drive(img, st, {key::backspace});
  EXPECT_TRUE(img == before);
  EXPECT_EQ(st.curpos, 1440);
  EXPECT_TRUE(viewholdscursor(st));
}

TEST(retyping, acolumn79characterisnotduplicated) {
  const std::string s = [] {
    std::string r;
    for (int i = 0; i < 8; ++i) r += "abcdefghij";
    return r;
  }();  // 80 characters: a row laid out from a long line
  editimage img = imagewith({s});
  editstate st = cursorat(5);
  drive(img, st, typed("Z"));
  // Z and the 79 characters that still fit fill row 0; the last one, s[79], goes to row 1 alone
  // and must not stay in row 0 as well.
  EXPECT_EQ(textrows(img), (rows{s.substr(0, 5) + "Z" + s.substr(5, 74), s.substr(79)}));
  EXPECT_EQ(st.curpos, 6);
}

TEST(view, abackspacejoiningawordof80cellsupscrollsupwiththecursor) {
  const std::string word(80, 'k');
  editimage img = imagewith(rowsat({{10, word}}));
  editstate st = cursorat(800);
  // The view starts at the cursor's own row, so moving up by one row leaves the view unless
  // topleft follows.
  st.topleft = 800;
  st.relpos = 0;
  drive(img, st, {key::backspace});  // the blank row above goes
  EXPECT_EQ(st.curpos, 720);
  EXPECT_EQ(st.topleft, 720);
  EXPECT_TRUE(viewholdscursor(st));
  EXPECT_EQ(textrows(img), textrows(imagewith(rowsat({{9, word}}))));
}

// --- random key sequences ---

// How many times each non-blank character occurs in the image.
using charcount = std::array<int, 256>;

// Blanks are not counted, since wrapping and joining rows may add or remove them. Colour and order
// are not looked at either.
charcount nonblanks(const editimage& img) {
  charcount c{};
  for (int n = 0; n < imagecells; ++n)
    if (img.ch(n) != ' ') ++c[img.ch(n)];
  return c;
}

// True when a holds no character more often than b, and at most `fewer` characters less.
bool subsetof(const charcount& a, const charcount& b, int fewer) {
  int missing = 0;
  for (int ch = 0; ch < 256; ++ch) {
    if (a[ch] > b[ch]) return false;
    // The test above has ruled out a negative difference, so a surplus of one character cannot
    // hide the loss of another.
    missing += b[ch] - a[ch];
  }
  return missing <= fewer;
}

class keystream {
 public:
  // The sequence of mt19937 is fixed by the standard, and the keys are drawn with plain
  // remainders, so a seed gives the same keys with every library.
  explicit keystream(unsigned seed) : gen(seed) {}
  std::uint16_t next() {
    // The limits below add up: 45 in 100 are letters, 10 spaces, 7 Enter, 1 Ctrl+Y, and the 21
    // left over are movements.
    const unsigned r = gen() % 100;
    if (r < 45) return console::ascii_keycode(static_cast<unsigned char>("abcdefghijklmnopqrstuvwxyz"[gen() % 26]));
    if (r < 55) return key::space;
    if (r < 62) return key::enter;
    if (r < 68) return key::backspace;
    if (r < 74) return key::del;
    if (r < 75) return key::ctrl_y;
    if (r < 77) return key::ins;
    if (r < 79) return console::ascii_keycode('&');
    // Repeated entries are weights: right comes three times, left and down twice, so the cursor
    // tends to move right and down.
    static constexpr std::uint16_t moves[] = {key::left,  key::right, key::up,        key::down,      key::home,
                                              key::end,   key::pgup,  key::pgdn,      key::ctrl_left, key::ctrl_right,
                                              key::right, key::down,  key::right,     key::left};
    return moves[gen() % std::size(moves)];
  }

 private:
  std::mt19937 gen;
};

// What the key may have done to the characters of the image: before are those it found
// (with the "&" a waiting colour choice types first, when it is not chosen), after those it
// left. Empty when nothing is wrong.
std::string characterfault(std::uint16_t k, const charcount& b, const charcount& a, const editimage& img0,
                           const editimage& img, const editstate& st0) {
  const bool lettertyped = (k & 0xFF) >= 'a' && (k & 0xFF) <= 'z';
  const bool inserting = !st0.overwrite && st0.curpos / imagecols < imagerows - 1;
  if (k == key::enter) return a == b ? "" : "Enter lost or made characters";
  if (lettertyped && inserting) {
    charcount expected = b;
    ++expected[k & 0xFF];
    return a == expected || a == b ? "" : "typing lost or duplicated characters";
  }
  if (k == key::space && inserting && st0.curpos % imagecols != imagecols - 1)
    return a == b ? "" : "a typed blank lost or made characters";  // (in column 79 a typed space replaces the cell)
  if (k == key::backspace || k == key::del) return subsetof(a, b, 1) ? "" : "deleted more than one character";
  if (k == key::ctrl_y) return subsetof(a, b, imagecols) ? "" : "Ctrl+Y deleted more than a row";
  if (!lettertyped && k != key::space && !(img == img0)) return "a movement key changed the image";
  return "";
}

void checkkey(std::uint16_t k, const editimage& img0, const editstate& st0, const editimage& img, const editstate& st) {
  ASSERT_TRUE(viewholdscursor(st)) << "key " << std::hex << k;
  if (img0.ch(lastcell) == ' ') {
    ASSERT_EQ(img.ch(lastcell), ' ') << "key " << std::hex << k;
  }
  const charcount b = nonblanks(img0), a = nonblanks(img);
  if (st0.ampersand != editstate::choice::choosing) {
    ASSERT_EQ(characterfault(k, b, a, img0, img, st0), "");
    return;
  }
  // The key after "&": a colour letter (or "&") chooses the colour and leaves the text as it
  // is; any other key types the "&" (when it fits), then acts.
  const std::uint8_t ch = static_cast<std::uint8_t>(k & 0xFF);
  if (ch == '&' || choicecolor(ch) != 0) {
    ASSERT_TRUE(img == img0) << "a colour choice changed the image";
    return;
  }
  editimage typed = img0;  // the image with the "&" typed, when it fits
  editstate sttyped = st0;
  sttyped.ampersand = editstate::choice::none;
  const bool fits = outputchar(typed, st0.overwrite, sttyped, '&', static_cast<std::uint8_t>(st0.typingcolor)) >= 0;
  ASSERT_EQ(fits ? characterfault(k, nonblanks(typed), a, typed, img, sttyped) : characterfault(k, b, a, img0, img, st0), "");
}

TEST(randomkeys, invariantsholdaftereverykey) {
  std::string sparse, dense;
  for (int i = 0; i < 12; ++i) sparse += std::string(static_cast<std::size_t>(i * 7 % 90), static_cast<char>('A' + i)) + "\n";
  for (int i = 0; i < 19; ++i) dense += std::string(static_cast<std::size_t>(i * 37 % 85 + 1), static_cast<char>('A' + i)) + "\n";
  for (const auto& [seed, start] : {std::pair{1u, sparse}, std::pair{2u, dense}}) {
    keystream ks(seed);
    editimage img;
    layoutimage(img, start, std::string(start.size(), '\x03'));
    editstate st;
    for (int i = 0; i < 2000; ++i) {
      const std::uint16_t k = ks.next();
      const editimage img0 = img;
      const editstate st0 = st;
      editkey(img, st, k);
      if (k == console::ascii_keycode('&')) {
        ASSERT_TRUE(viewholdscursor(st));
        continue;
      }
      checkkey(k, img0, st0, img, st);
      if (HasFatalFailure()) {
        ADD_FAILURE() << "seed " << seed << ", key number " << i << " key " << std::hex << k << std::dec << " cursor "
                      << st0.curpos << " overwrite " << st0.overwrite << " markercountdown " << st0.markercountdown << "\n"
                      << [&] {
                           std::string out;
                           for (int r = 0; r < imagerows; ++r) out += rowtext(img0, r) + "|\n";
                           out += "after\n";
                           for (int r = 0; r < imagerows; ++r) out += rowtext(img, r) + "|\n";
                           return out;
                         }();
        return;
      }
    }
  }
}

}  // namespace
