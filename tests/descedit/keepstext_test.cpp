// Editing runs that must keep every character of the text, in order, and change only what
// was typed: a description, the keys of one run of the editor (from the cursor on cell 0 to
// Tab), the text and colours handed back. Each case is one where text used to be lost,
// duplicated, moved out of order or scattered with runs of blanks, or where text nobody
// typed changed: lines cut, blanks and colours lost, typed characters reordered, swallowed
// or left behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/headless.h"
#include "descedit/descedit.h"
#include "descedit/editkeys.h"
#include "imagehelpers.h"

namespace {

namespace key = console::key;
using keys = std::vector<std::uint16_t>;
using descedittest::typed;
using descedittest::operator+;

std::string times(int n, char c) { return std::string(static_cast<std::size_t>(n), c); }
keys repeat(int n, std::uint16_t k) { return keys(static_cast<std::size_t>(n), k); }
keys repeat(int n, const keys& k) { return descedittest::repeated(n, k); }

struct keptcase {
  const char* name;
  std::string text;  // in colour 11, line breaks included
  keys input;        // Tab is added
  std::string saved;
  std::string savedcolors = "";  // hex digits, one per character of saved; empty: all 11
  std::string colors = "";       // hex digits, one per character of text; empty: all 11
  std::size_t unread = 0;        // keys left unread (the editor was left before them)
};

void PrintTo(const keptcase& c, std::ostream* os) { *os << c.name; }

const std::string dashes = times(80, '-');
const std::string hall = "A hall.\n" + dashes + "\nExits lead north.\n";

// A room description of two paragraphs, the second indented.
const std::string gallery =
    "   The great hall is lined with tapestries. Old banners hang from the\n"
    "beams above, and the far wall is covered with faded paintings of kings\n"
    "long forgotten.\n"
    "   A stair leads up to the gallery.\n";

const std::vector<keptcase> keptcases = {
    // A row filled by one 80-character run stays where it is when the rows above change.
    {"an insertion above a row of 80 dashes", hall, typed("Qw"), "QwA hall.\n" + dashes + "\nExits lead north.\n"},
    {"twenty insertions and deletions above a row of 80 dashes", hall,
     repeat(20, typed("Q") + keys{key::left, key::del}), hall},
    // Overwrite in column 79 next to a word that ends in column 78.
    {"overwrite in column 79 carries the word over the next row's text", times(73, 'a') + " hello\nworld\n",
     keys{key::ins, key::end} + typed("x"), times(73, 'a') + "\nhellox world\n"},
    {"overwrite in column 79 after a colour choice carries the word over the next row's text",
     times(73, 'a') + " hello\nworld\n", keys{key::ins, key::end} + typed("&rx"), times(73, 'a') + "\nhellox world\n",
     times(73, 'B') + "B" + "BBBBB4BBBBBBB"},
    {"overwrite in column 79 of row 18 carries the word into row 19",
     times(18, '\n') + times(73, 'a') + " hello\nworld\n", keys{key::ins} + repeat(18, key::down) + keys{key::end} + typed("x"),
     times(18, '\n') + times(73, 'a') + "\nhellox world\n"},
    // Insert mode in column 79 on a row of 80 characters.
    {"a space in column 79 moves the last character to the next row", times(79, 'b') + "Z\n",
     keys{key::end} + typed(" "), times(79, 'b') + "\nZ\n"},
    {"a letter in column 79 goes before the last character", times(79, 'b') + "Z\n", keys{key::end} + typed("q"),
     times(79, 'b') + "q\nZ\n"},
    // Overwrite in column 79 with column 78 blank.
    {"overwrite in column 79 after a blank starts the next row", times(70, 'a') + "\nworld\n",
     keys{key::ins, key::end} + typed("x"), times(70, 'a') + "\nx world\n"},
    // A colour choice in column 79 after a word of 79 letters.
    {"a colour choice in column 79 after a word of 79", times(79, 'k') + "\nnext line\n",
     keys{key::end} + typed("&rx"), times(79, 'k') + "x\nnext line\n", times(79, 'B') + "4B" + times(10, 'B')},
    // Inserting a word into a paragraph re-wraps only that paragraph, words whole, blanks kept.
    {"a word inserted into a paragraph", gallery,
     keys{key::down} + repeat(5, key::ctrl_right) + keys{key::right} + typed(" dusty old"),
     "   The great hall is lined with tapestries. Old banners hang from the\n"
     "beams above, and the far dusty old wall is covered with faded paintings of\n"
     "kings long forgotten.\n"
     "   A stair leads up to the gallery.\n"},
    {"words inserted into a paragraph's first row", gallery, repeat(2, key::ctrl_right) + keys{key::right} + typed(" enormous, ancient and echoing"),
     "   The great enormous, ancient and echoing hall is lined with tapestries. Old\n"
     "banners hang from the beams above, and the far wall is covered with faded\n"
     "paintings of kings long forgotten.\n"
     "   A stair leads up to the gallery.\n"},
    {"a paragraph that needs one more row moves the next one down whole", gallery,
     repeat(2, key::down) + repeat(2, key::ctrl_right) + keys{key::right} + typed(" " + times(70, 'z')),
     "   The great hall is lined with tapestries. Old banners hang from the\n"
     "beams above, and the far wall is covered with faded paintings of kings\n"
     "long forgotten.\n" + times(70, 'z') + "\n"
     "   A stair leads up to the gallery.\n"},
    // A key that cannot act leaves the colour marker waiting.
    {"a refused Enter between a colour choice and the letter", "ab\n" + times(18, '\n') + "end\n",
     keys{key::right, key::right} + typed("&r") + keys{key::enter} + typed("x"), "abx\n" + times(18, '\n') + "end\n",
     "BB4B" + times(18, 'B') + "BBBB"},
    {"a refused letter after & leaves the & typed", times(19, '\n') + "ab " + times(75, 'y') + "\n",
     repeat(19, key::down) + keys{key::right, key::right} + typed("&r&x"), times(19, '\n') + "ab& " + times(75, 'y') + "\n",
     times(19, 'B') + "BB4" + times(77, 'B')},
    {"Left at cell 0 between a colour choice and the letter", "ab\n", typed("&r") + keys{key::left} + typed("x"), "xab\n",
     "4BBB"},
};

const keys z{desckey::ctrl_z};

// A line of 105 characters: laid out by words, its first row ends after "at", and the 80th
// character is inside "its".
const std::string river =
    "   The river runs wide and brown past the landing, where a flat ferry rides at its rope beside the jetty.";

// 79 characters: a row whose text reaches column 78.
const std::string temple = "The old temple of the town stands here, its pillars cracked and its roof opens.";
// 78 characters.
const std::string rain = "Rain drums on the slates above, and a cold draught slips in under the old door";

// Only what was typed changes.
const std::vector<keptcase> typedcases = {
    // Opening and leaving.
    {"nothing typed: a long line, trailing blanks and the colours of line breaks stay", river + "  \nA bell.   \n", {},
     river + "  \nA bell.   \n", times(60, 'B') + times(47, '4') + "7" + "CCCCCCC" + "BBB" + "2",
     times(60, 'B') + times(47, '4') + "7" + "CCCCCCC" + "BBB" + "2"},
    {"a long line is laid out by words: its second row starts with a whole word", river + "\n",
     keys{key::down, key::home} + typed("X"),
     "   The river runs wide and brown past the landing, where a flat ferry rides at\nXits rope beside the jetty.\n"},
    {"typing in another paragraph leaves a long line whole, its blanks and colours kept", "A hall.\n\n" + river + "   \n",
     typed("Q"), "QA hall.\n\n" + river + "   \n", times(10, 'B') + times(108, '3') + "5",
     times(9, 'B') + times(108, '3') + "5"},
    {"an untouched last line without its line break stays so", "One.\n\nTwo  ", typed("Q"), "QOne.\n\nTwo  "},
    {"four letters typed and undone give the text back", "  ab  \nxy", typed("abcd") + repeat(4, desckey::ctrl_z),
     "  ab  \nxy"},
    // Typing at the End column.
    {"End on a full row and a word typed with its blank", temple + "\nThe hall is quiet.\n",
     keys{key::end} + typed(" endx"), temple + "\nendx The hall is quiet.\n"},
    {"End on a short row before an indented one", "A short row.\n   Large steps lead up.\n",
     keys{key::end} + typed(" endx"), "A short row.\nendx\n   Large steps lead up.\n"},
    // "&" and a key that chooses no colour: the "&" is typed, then the key acts.
    {"Smith & Sons", "", typed("Smith & Sons"), "Smith & Sons\n"},
    {"& y & x keeps both", "", typed("& y & x"), "& y & x\n"},
    {"& x in overwrite mode over abcd", "abcd", keys{key::ins} + typed("& x"), "& xd\n"},
    {"& and Enter", "abc", typed("&") + keys{key::enter}, "&\nabc\n"},
    {"& and Backspace", "abc", typed("&") + keys{key::backspace}, "abc"},
    {"& and Ctrl+Z", "abc", typed("&") + z, "abc"},
    {"& and Tab leaves", "abc", typed("&") + keys{key::tab} + typed("x"), "&abc\n", "", "", 2},
    // A colour marker nobody replaced is no text.
    {"a second colour choice replaces a waiting marker", "", typed("&r&gx"), "x\n", "2B"},
    {"moving away drops a waiting marker", "abc", typed("&r") + keys{key::right} + typed("x"), "axbc\n"},
    // Blank lines and long words.
    {"a paragraph that needs one more row keeps both blank lines after it", rain + "\n\n\nSecond paragraph.\n",
     typed("A "), "A Rain drums on the slates above, and a cold draught slips in under the old\ndoor\n\n\nSecond paragraph.\n"},
    {"Backspace at the start of a typed long word's second row deletes its letter", "",
     typed(times(85, 'q')) + keys{key::home, key::backspace}, times(80, 'q') + "\n" + times(4, 'q') + "\n"},
    // Undo.
    {"Ctrl+Z undoes the last typed word", "", typed("one two") + z, "one\n"},
};

// Which lines are still as they were read: all of a line's rows, in order and unchanged.
const std::vector<keptcase> linecases = {
    {"a line after an untouched last line gets a line break", "One", keys{key::end, key::enter} + typed("Two"),
     "One\nTwo\n"},
    {"a long line with a row deleted is stored as its rows", river + "\nEnd.\n", keys{key::down, key::ctrl_y},
     "   The river runs wide and brown past the landing, where a flat ferry rides at\nEnd.\n"},
    {"two rows of a long line swapped round are stored as rows", river + "\n",
     keys{key::ctrl_y, key::down, key::enter, key::up} + typed("   The river runs"),
     "its rope beside the jetty.\n   The river runs\n"},
    {"a letter typed and deleted again leaves the line as read", "Old  \nNew  \n",
     keys{key::down} + typed("x") + keys{key::backspace, key::up} + typed("Q"), "QOld\nNew  \n"},
};

class keepstext : public ::testing::TestWithParam<keptcase> {};

std::string hexof(const std::string& colors) {
  std::string s;
  for (char c : colors) s.push_back("0123456789ABCDEF"[static_cast<unsigned char>(c) & 0x0F]);
  return s;
}

std::string fromhex(const std::string& digits) {
  std::string s;
  for (char d : digits) s.push_back(static_cast<char>(std::stoi(std::string(1, d), nullptr, 16)));
  return s;
}

TEST_P(keepstext, savedtext) {
  const keptcase& c = GetParam();
  console::headless& keyboard = console::use_headless();
  for (std::uint16_t k : c.input) keyboard.push(k);
  keyboard.push(key::tab);
  tdescedit editor;
  std::string text = c.text;
  ASSERT_TRUE(c.colors.empty() || c.colors.size() == c.text.size());
  colorarray colors = c.colors.empty() ? std::string(text.size(), '\x0B') : fromhex(c.colors);
  ASSERT_TRUE(editor.runedit(text, colors));
  EXPECT_EQ(keyboard.remaining(), c.unread);
  EXPECT_EQ(text, c.saved);
  ASSERT_TRUE(colors.has_value());
  EXPECT_EQ(hexof(*colors), c.savedcolors.empty() ? std::string(c.saved.size(), 'B') : c.savedcolors);
}

INSTANTIATE_TEST_SUITE_P(cases, keepstext, ::testing::ValuesIn(keptcases));
INSTANTIATE_TEST_SUITE_P(typedonly, keepstext, ::testing::ValuesIn(typedcases));
INSTANTIATE_TEST_SUITE_P(lines, keepstext, ::testing::ValuesIn(linecases));

}  // namespace
