// The field editor on its own: keys, result, text and the cells of the field. The field
// starts at window column 3, row 14 of the window of screen columns 1-80, rows 1-23.
#include "roomedit/scanstr.h"

#include "console/headless.h"
#include "roomedit/fixture.h"

namespace roomedit_test {
namespace {

using namespace console::key;

// Each case runs the field editor once on a string with a script of keys, then compares its
// result, the edited string, the field's cells and the cursor. Result 1 means accepted and 0
// cancelled; for a cancelled case the last three members are not looked at. Columns follow from
// the field's start at 3: a cursor after n characters stands in column 3 + n, so "TempleX" ends at
// 10.
struct scancase {
  const char* name;
  std::string text;  // the value before editing
  int length;
  keyscript keys;
  int result;
  std::string out;   // the text when accepted
  std::string shown; // the field's cells at the end (padded to length), when accepted
  int cursor;        // window column of the cursor at the end, when accepted
};

void PrintTo(const scancase& c, std::ostream* os) { *os << c.name; }

// Eight times ten digits make the character at any index its last digit, which shows at once where
// a text was cut or changed. It must stay above first76, which is initialised from it.
const std::string digits80 = [] {
  std::string s;
  for (int i = 0; i < 8; ++i) s += "0123456789";
  return s;
}();
const std::string first76 = digits80.substr(0, 76);

class scanstrcase : public ::testing::TestWithParam<scancase> {};

TEST_P(scanstrcase, EditsTheField) {
  const scancase& c = GetParam();
  console::headless& keys = console::use_headless();
  console::window(1, 1, 80, 23);
  play(keys, c.keys);

  std::string text = c.text;
  // The text is edited in place, so a local copy is passed and the case stays constant.
  EXPECT_EQ(scanstr(text, c.length, 3, 14), c.result);
  // The whole script must be used up: a field that ended too early would leave keys behind.
  EXPECT_EQ(keys.remaining(), 0u);
  if (c.result != 1) return;
  EXPECT_EQ(text, c.out);
  EXPECT_EQ(console::text_at(3, 14, c.length), pad(c.shown, static_cast<std::size_t>(c.length)));
  EXPECT_EQ(console::wherex(), c.cursor);
  EXPECT_EQ(console::wherey(), 14);
}

// A text that was there before may fill all 76 cells, with the cursor behind them in column 79,
// but typing stops at 75 characters, as the last cell takes no typed one. Two Lefts from column 79
// reach index 74, where x overwrites the 4 and the 5 after it stays. A second Esc cancels only if
// no key that edits came between; Up and Tab do not count. Trailing blanks leave the text but not
// the cursor: "  a b  " ends in column 10.
INSTANTIATE_TEST_SUITE_P(
    Keys, scanstrcase,
    ::testing::Values(
        scancase{"EscThenEnterAcceptsEmpty", "Temple", 76, {"\x1b\r"}, 1, "", "", 3},
        scancase{"EscTwiceCancels", "Temple", 76, {"\x1b\x1b"}, 0, "", "", 0},
        scancase{"KeyBetweenEscsClearsAgain", "Temple", 76, {"\x1b", "a", "\x1b", "\r"}, 1, "", "", 3},
        scancase{"KeyBetweenEscsThenEscCancels", "Temple", 76, {"\x1b", "a", "\x1b", "\x1b"}, 0, "", "", 0},
        scancase{"KeyOfNoUseBetweenEscsDoesNotCount", "Temple", 76, {"\x1b", up, "\t", "\x1b"}, 0, "", "", 0},
        scancase{"LongTextIsCut", digits80, 76, {"\r"}, 1, first76, first76, 79},
        scancase{"NothingTypedAfterFullText", digits80, 76, {"x\r"}, 1, first76, first76, 79},
        scancase{"DelAfterFullTextDoesNothing", first76, 76, {del, "\r"}, 1, first76, first76, 79},
        scancase{"LeftMovesIntoFullField", digits80, 76, {left, left, "x\r"}, 1,
                 first76.substr(0, 74) + "x5", first76.substr(0, 74) + "x5", 78},
        scancase{"AtMostLengthLessOneTyped", "", 76, {std::string(80, 'a') + "\r"}, 1,
                 std::string(75, 'a'), std::string(75, 'a'), 78},
        scancase{"ExtendedAndControlKeysTypeNothing", "ab", 76,
                 {up, down, pgup, pgdn, ins, f3, ctrl_left, "\t", ctrl_y, std::uint16_t{0x2E03}, "c\r"}, 1, "abc",
                 "abc", 6},
        scancase{"BackspaceAtFirstCellDoesNothing", "abc", 76, {home, backspace, "\r"}, 1, "abc", "abc", 3},
        scancase{"BackspaceDeletesBefore", "abc", 76, {backspace, "\r"}, 1, "ab", "ab", 5},
        scancase{"DelOnLastCharacter", "abc", 76, {left, del, "\r"}, 1, "ab", "ab", 5},
        scancase{"DelMovesTheTailLeft", "abcd", 76, {home, right, del, "\r"}, 1, "acd", "acd", 4},
        scancase{"TypingOverwrites", "abc", 76, {home, "X\r"}, 1, "Xbc", "Xbc", 4},
        scancase{"EndGoesJustAfterTheText", "Temple", 76, {home, end, "X\r"}, 1, "TempleX", "TempleX", 10},
        scancase{"EndInBlankFieldGoesToFirstCell", "", 76, {right, right, end, "a\r"}, 1, "a", "a", 4},
        scancase{"EndAfterDeletingGoesAfterWhatIsLeft", "abcdef", 76, {home, del, del, end, "Z\r"}, 1, "cdefZ", "cdefZ", 8},
        scancase{"EndGoesToLastCell", "abc", 5, {end, "Z", left, "Y\r"}, 1, "abcY", "abcY", 7},
        scancase{"RightStopsAtLastCell", "", 5, {right, right, right, right, right, right, "x", left, "y\r"}, 1,
                 "   y", "   y", 7},
        scancase{"TrailingBlanksRemovedOthersKept", "", 76, {"  a b  \r"}, 1, "  a b", "  a b", 10},
        scancase{"PercentShownAsTyped", "", 76, {"50%d%s\r"}, 1, "50%d%s", "50%d%s", 9},
        scancase{"TildeTypesNothing", "Two", 76, {"~Doors~\r"}, 1, "TwoDoors", "TwoDoors", 11}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace roomedit_test
