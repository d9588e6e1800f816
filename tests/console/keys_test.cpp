// Key reading on the headless console: the key script, getch's split of extended keys, line
// input with echo, and the US keyboard codes of ASCII characters. Screen positions are
// 1-based absolute; cursor expectations are window-relative.
#include <cctype>
#include <set>
#include <vector>

#include "screen_fixture.h"

namespace {

using namespace console;
using console_test::row;
using console_test::row_with;

using keys_test = console_test::screen_test;

// getch() hands out the low byte of a code when it is not zero. An extended key has a zero low
// byte, so it takes two calls: first 0, then the scan code, as with 0 and 0x48 for key::up.
TEST_F(keys_test, getch_splits_extended_keys_into_zero_and_scan_code) {
  keys->push({0x1E61, key::up, key::f1, key::enter, key::ctrl_right, key::esc});
  const std::vector<int> expected = {'a', 0, 0x48, 0, 0x3B, 13, 0, 0x74, 27};
  std::vector<int> got;
  for (std::size_t i = 0; i < expected.size(); ++i) got.push_back(getch());
  EXPECT_EQ(got, expected);
  // Counts codes taken from the script, not getch() calls: nine calls use up six codes, because
  // the second half of an extended key reads nothing new.
  EXPECT_EQ(keys->reads(), 6u);
}

TEST_F(keys_test, bioskey_returns_whole_codes_in_script_order) {
  keys->push({key::pgdn, 0x0221, key::ctrl_y});
  EXPECT_EQ(bioskey(), key::pgdn);
  EXPECT_EQ(bioskey(), 0x0221);
  EXPECT_EQ(bioskey(), key::ctrl_y);
  EXPECT_EQ(keys->remaining(), 0u);
}

TEST_F(keys_test, reading_past_the_script_throws_at_once) {
  keys->type("a");
  EXPECT_EQ(getch(), 'a');
  // Caught by hand because EXPECT_THROW cannot look at the message.
  try {
    getch();
    FAIL() << "no exception";
  } catch (const script_exhausted& e) {
    EXPECT_NE(std::string(e.what()).find("past the end of the key script"), std::string::npos) << e.what();
  }
  // The exception repeats on each further read, and it passes through cgets(), which finds no
  // Enter to end on.
  EXPECT_THROW(bioskey(), script_exhausted);
  EXPECT_THROW(cgets(5), script_exhausted);
}

TEST_F(keys_test, type_pushes_us_keyboard_codes) {
  keys->type("aZ!\r\x1b\b\t 0");
  std::vector<std::uint16_t> got;
  while (keys->remaining() > 0) got.push_back(bioskey());
  // Each code has the scan code in the high byte and the character in the low byte: 'a' is scan
  // code 0x1E with 0x61.
  EXPECT_EQ(got, (std::vector<std::uint16_t>{0x1E61, 0x2C5A, 0x0221, 0x1C0D, 0x011B, 0x0E08, 0x0F09, 0x3920, 0x0B30}));
}

TEST_F(keys_test, use_headless_starts_afresh) {
  keys->push(key::up);
  cputs("x");
  // From here the test uses only this reference; keys still holds the pointer that SetUp() took
  // from the earlier call.
  headless& fresh = use_headless();
  EXPECT_EQ(fresh.remaining(), 0u);
  EXPECT_EQ(current_backend(), &fresh);
  EXPECT_EQ(char_at(1, 1), ' ');
}

// --- line input ---

struct line_case {
  const char* name;
  // One more than the longest text: 6 allows five characters, while 1 and 0 allow none.
  int capacity;
  std::vector<std::uint16_t> keys;  // a trailing key after Enter must stay unread
  std::string text;
  // Eight columns, starting one before the input, so an erase that goes too far left shows as a
  // lost dot.
  std::string echo;  // columns 4.. of row 2 (the input starts at column 5)
  // Column 5 plus the length of the text.
  int end_x;
};

// googletest finds this by its name and signature and prints the case name in failure messages.
void PrintTo(const line_case& c, std::ostream* os) { *os << c.name; }

// Despite the upper-case names, these are the codes of lower-case letters: the low byte of A is
// 'a'.
const std::uint16_t A = 0x1E61, B = 0x3062, C = 0x2E63, D = 0x2064, Z = 0x2C7A;

// A full line still reads keys but drops them until an erase makes room. With capacity 3, a and b
// fit, c is dropped, Backspace removes b and d takes its place, giving "ad". An erased cell
// becomes a blank, not the dot that was there before, hence the two blanks in ".  .....".
const line_case line_cases[] = {
    {"capacity limits the text", 6, {0x0231, 0x0332, 0x0433, 0x0534, 0x0635, 0x0736, 0x0837, key::enter, Z},
     "12345", ".12345..", 10},
    {"backspace erases the last character", 6, {A, B, key::backspace, C, key::enter, Z}, "ac", ".ac.....", 7},
    {"left arrow erases the last character", 6, {A, B, key::left, C, key::enter, Z}, "ac", ".ac.....", 7},
    {"erasing everything leaves blanks", 6, {A, B, key::left, key::backspace, key::enter, Z}, "", ".  .....", 5},
    {"erasing an empty line does nothing", 6, {key::backspace, key::left, A, key::enter, Z}, "a", ".a......", 6},
    {"Esc types nothing", 6, {A, key::esc, B, key::enter, Z}, "ab", ".ab.....", 7},
    {"extended keys are ignored", 6, {A, key::up, key::f1, key::del, key::home, key::ctrl_left, B, key::enter, Z},
     "ab", ".ab.....", 7},
    {"control characters are ignored", 6, {A, key::tab, key::ctrl_y, 0x2E03, B, key::enter, Z}, "ab", ".ab.....", 7},
    {"room again after an erase", 3, {A, B, C, key::backspace, D, key::enter, Z}, "ad", ".ad.....", 7},
    {"capacity 1 takes nothing", 1, {A, B, key::enter, Z}, "", "........", 5},
    {"capacity 0 takes nothing", 0, {A, key::enter, Z}, "", "........", 5},
};

// WithParamInterface adds the parameter without a second ::testing::Test base, which screen_test
// already brings.
class line_input : public console_test::screen_test, public ::testing::WithParamInterface<line_case> {};

TEST_P(line_input, text_echo_and_cursor) {
  const line_case& c = GetParam();
  fill_screen();
  gotoxy(5, 2);
  for (std::uint16_t k : c.keys) keys->push(k);
  EXPECT_EQ(cgets(c.capacity), c.text);
  EXPECT_EQ(keys->remaining(), 1u) << "Enter ends the input";
  EXPECT_EQ(text_at(4, 2, 8), c.echo);
  EXPECT_EQ(wherex(), c.end_x);
  EXPECT_EQ(wherey(), 2);
  // The rows above and below keep their dots: Enter moves nothing to the next row.
  EXPECT_EQ(row_text(1), row("", '.'));
  EXPECT_EQ(row_text(3), row("", '.'));
}

// Test names may hold only letters, digits and underscores and must be unique, so case names must
// not differ in punctuation alone.
INSTANTIATE_TEST_SUITE_P(cases, line_input, ::testing::ValuesIn(line_cases), [](const auto& info) {
  std::string n = info.param.name;
  for (char& ch : n)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
});

// The hook sees every key before the line input: ending the input gives no text and leaves
// the next key unread; a hook that ends nothing changes nothing.
TEST_F(keys_test, line_input_hook_sees_every_key_and_may_end_the_input) {
  const auto esc_ends = [](std::uint16_t k) { return k == key::esc; };
  keys->push({A, B, key::esc, Z});
  // Distinct from an empty string, which is what Enter on an empty line returns.
  EXPECT_EQ(cgets(6, esc_ends), std::nullopt);
  EXPECT_EQ(keys->remaining(), 1u);
  EXPECT_EQ(text_at(1, 1, 3), "ab ");

  std::vector<std::uint16_t> seen;
  // Queued behind the Z left over from the first input, which is why the text is "zab" and seen
  // starts with Z.
  keys->push({A, key::f1, B, key::enter});
  EXPECT_EQ(cgets(6, [&](std::uint16_t k) {
              seen.push_back(k);
              return false;
            }),
            std::optional<std::string>("zab"));
  EXPECT_EQ(seen, (std::vector<std::uint16_t>{Z, A, key::f1, B, key::enter}));
}

TEST_F(keys_test, line_input_echoes_in_the_current_colours) {
  textcolor(14);
  textbackground(1);
  keys->push({A, B, key::backspace, key::enter});
  EXPECT_EQ(cgets(6), "a");
  // Both cells carry the colours although only "a" is left: the blank that erases b is written in
  // them too.
  EXPECT_EQ(row_fg(1), row("EE", '7'));
  EXPECT_EQ(row_bg(1), row("11", '0'));
}

// The window is five columns wide, so a and b fill columns 4 and 5 and c wraps to column 1 of the
// next row. The second Backspace must step back from there to column 5 of the row above.
TEST_F(keys_test, line_input_wraps_in_the_window_and_erases_back_across_the_edge) {
  fill_screen();
  window(11, 3, 15, 5);
  clrscr();
  gotoxy(4, 1);
  keys->push({A, B, C});
  keys->push({key::backspace, key::backspace, key::enter});
  EXPECT_EQ(cgets(10), "a");
  EXPECT_EQ(row_text(3), row_with(11, "   a "));
  EXPECT_EQ(row_text(4), row_with(11, "     "));
  EXPECT_EQ(wherex(), 5);
  EXPECT_EQ(wherey(), 1);
}

// The scroll moves a and b up to window row 2 and leaves the cursor at the start of row 3. Erasing
// must follow the moved text: a blank written at b's old place, the last cell, would scroll the
// window again.
TEST_F(keys_test, erasing_after_the_window_scrolled_does_not_scroll_again) {
  fill_screen();
  window(11, 3, 15, 5);
  clrscr();
  gotoxy(4, 3);
  keys->push({A, B});  // b is the window's last cell: the window scrolls
  keys->push({key::backspace, key::enter});
  EXPECT_EQ(cgets(10), "a");
  EXPECT_EQ(row_text(3), row_with(11, "     "));
  EXPECT_EQ(row_text(4), row_with(11, "   a "));
  EXPECT_EQ(row_text(5), row_with(11, "     "));
  EXPECT_EQ(wherex(), 5);
  EXPECT_EQ(wherey(), 2);
}

// --- US keyboard codes ---

TEST(ascii_keycode, table) {
  struct entry {
    // Unsigned so that the entries from 128 up fit.
    unsigned char c;
    std::uint16_t code;
  };
  // Characters on one key share a scan code, as '1' and '!' share 0x02. 127 gives the Backspace
  // code, 10 gives 0x240A rather than Enter, and 0 means that there is no code.
  const entry table[] = {
      {'a', 0x1E61}, {'A', 0x1E41}, {'q', 0x1071}, {'p', 0x1970}, {'l', 0x266C}, {'z', 0x2C7A}, {'Z', 0x2C5A},
      {'m', 0x326D}, {'M', 0x324D}, {'y', 0x1579}, {'1', 0x0231}, {'5', 0x0635}, {'9', 0x0A39}, {'0', 0x0B30},
      {' ', 0x3920}, {'!', 0x0221}, {'"', 0x2822}, {'#', 0x0423}, {'$', 0x0524}, {'%', 0x0625}, {'&', 0x0826},
      {'\'', 0x2827}, {'(', 0x0A28}, {')', 0x0B29}, {'*', 0x092A}, {'+', 0x0D2B}, {',', 0x332C}, {'-', 0x0C2D},
      {'.', 0x342E}, {'/', 0x352F}, {':', 0x273A}, {';', 0x273B}, {'<', 0x333C}, {'=', 0x0D3D}, {'>', 0x343E},
      {'?', 0x353F}, {'@', 0x0340}, {'[', 0x1A5B}, {'\\', 0x2B5C}, {']', 0x1B5D}, {'^', 0x075E}, {'_', 0x0C5F},
      {'`', 0x2960}, {'{', 0x1A7B}, {'|', 0x2B7C}, {'}', 0x1B7D}, {'~', 0x297E},
      {13, 0x1C0D}, {27, 0x011B}, {9, 0x0F09}, {8, 0x0E08}, {127, 0x0E08},
      {1, 0x1E01}, {25, 0x1519}, {26, 0x2C1A}, {3, 0x2E03}, {17, 0x1011},
      {0, 0}, {10, 0x240A}, {28, 0}, {31, 0}, {128, 0}, {176, 0}, {255, 0},
  };
  for (const entry& e : table) EXPECT_EQ(ascii_keycode(e.c), e.code) << "char " << int(e.c);
}

TEST(ascii_keycode, every_letter_has_its_own_scan_code_for_both_cases) {
  std::set<int> scans;
  for (char c = 'a'; c <= 'z'; ++c) {
    const std::uint16_t lower = ascii_keycode(static_cast<unsigned char>(c));
    const std::uint16_t upper = ascii_keycode(static_cast<unsigned char>(c - 'a' + 'A'));
    EXPECT_EQ(lower & 0xFF, c);
    EXPECT_EQ(upper & 0xFF, c - 'a' + 'A');
    EXPECT_EQ(lower >> 8, upper >> 8) << c;
    // Ctrl+H, Ctrl+I and Ctrl+M are the Backspace, Tab and Enter keys.
    if (c != 'h' && c != 'i' && c != 'm') {
      // A control code keeps the letter's scan code and has the letter's place in the alphabet as
      // its low byte: 'c' gives 0x2E03.
      EXPECT_EQ(ascii_keycode(static_cast<unsigned char>(c - 'a' + 1)), (lower & 0xFF00) | (c - 'a' + 1)) << c;
    }
    scans.insert(lower >> 8);
  }
  // A set drops duplicates, so 26 entries prove that no two letters share a scan code.
  EXPECT_EQ(scans.size(), 26u);
}

}  // namespace
