// What the user sees of the full screens in a real (pseudo-)terminal: colours in the PC
// palette, code page 437 line drawing in UTF-8 and in a plain ASCII locale, and the 80 x 24
// terminal that shows the bottom bar on its last line. Positions are 1-based columns and
// rows of the terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/pty.h"

namespace {

using namespace std::string_literals;

const std::string zone30 =
    "#3000\n"
    "Gatehouse~\n"
    "A small gatehouse.\n"
    "~\n"
    "30 0 0\n"
    "S\n"
    "$\n";

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Starts the program on zone 30 and stands in room 3000.
void start_in_room(pty::session& s) {
  ASSERT_TRUE(s.wait_for("Edit zone: "));
  s.send("30\r");
  ASSERT_TRUE(s.wait_for("Start in what room? "));
  s.send("3000\r");
  ASSERT_TRUE(s.wait_for("Quelmar v 0.1"));
}

struct screen_case {
  const char* what;
  int rows;  // terminal lines
  std::string locale;
  int bar_line;  // the terminal line the bottom bar (screen row 25) shows on
  // The frame line's glyphs as shown: the double lines of code page 437, or the single
  // lines of the terminal's line-drawing set.
  std::string left, line, right;
  std::string term = "xterm-256color";
};

TEST(Screen, RoomEditorInColourWithItsFrame) {
  const screen_case cases[] = {
      {"80 x 25, UTF-8", 25, "C.UTF-8", 25, "╚", "═", "╝"},
      {"80 x 24, UTF-8", 24, "C.UTF-8", 24, "╚", "═", "╝"},
      {"80 x 25, ASCII locale", 25, "C", 25, "└", "─", "┘"},
      // Terminals of 8 colours and 64 pairs show the bright colours in bold.
      {"Linux console", 25, "C.UTF-8", 25, "╚", "═", "╝", "linux"},
      {"screen", 25, "C.UTF-8", 25, "╚", "═", "╝", "screen"},
      {"xterm of 8 colours", 25, "C.UTF-8", 25, "╚", "═", "╝", "xterm"},
      {"tmux", 25, "C.UTF-8", 25, "╚", "═", "╝", "tmux-256color"},
  };
  for (const screen_case& c : cases) {
    SCOPED_TRACE(c.what);
    pty::temp_dir dir;
    dir.write("30.wld", zone30);
    pty::session s(pty::options().in(dir.path()).size(80, c.rows).with_locale(c.locale).with_term(c.term));
    start_in_room(s);
    if (HasFatalFailure()) return;

    // The bottom bar: white on blue across the whole row.
    const std::string bar = " <F1>: Help" + std::string(55, ' ') + "Quelmar v 0.1 ";
    EXPECT_TRUE(s.wait_until(
        [&] {
          return s.row(c.bar_line) == bar && s.fg_row(c.bar_line) == std::string(80, 'f') &&
                 s.bg_row(c.bar_line) == std::string(80, '1');
        },
        "the bottom bar in white on blue"))
        << "foreground " << s.fg_row(c.bar_line) << "\nbackground " << s.bg_row(c.bar_line);

    s.send("edit\r");
    const std::string frame = c.left + repeat(c.line, 78) + c.right;
    EXPECT_TRUE(s.wait_until([&] { return s.row(15) == frame; }, "the frame line"));
    // The legend: each colour letter in its own colour, "&" in light cyan, on black.
    const std::string legend_fg = "77" "123456789abcdef" "b" + std::string(62, '7');
    EXPECT_TRUE(s.wait_until([&] { return s.fg_row(23) == legend_fg; }, "the colour legend"))
        << "foreground " << s.fg_row(23);
    EXPECT_EQ(s.bg_row(23), std::string(80, '0'));
    EXPECT_EQ(s.row(23), c.line + "<bgcrmywKBGCRMYW&>" + repeat(c.line, 57) + "< >" + c.line);
    EXPECT_EQ(s.row(c.bar_line), bar);
    EXPECT_EQ(s.fg_row(c.bar_line), std::string(80, 'f'));

    if (c.locale == "C") {
      const std::string& out = s.received();
      EXPECT_TRUE(std::none_of(out.begin(), out.end(), [](char ch) { return static_cast<unsigned char>(ch) >= 0x80; }))
          << "bytes beyond ASCII sent to a terminal in an ASCII locale";
    }
  }
}

// In an ASCII locale a glyph goes through the terminal's line-drawing set only where the
// terminal lists it there: xterm's set has no arrows, so the map's keys show the ASCII
// stand-ins; the Linux console's has them, and they are sent in it.
TEST(Screen, ArrowsInAnAsciiLocaleGoThroughTheLineDrawingSetOnlyWhereItHasThem) {
  const struct {
    const char* term;
    std::string shown;  // the map's keys on its bottom border
    std::string sent;   // the bytes that drew the arrows
  } cases[] = {
      {"xterm", "<^v><> walk", "<^v><> walk"},
      {"linux", "", "\x0e-.+,\x0f"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.term);
    pty::temp_dir dir;
    dir.write("30.wld", zone30);
    pty::session s(pty::options().in(dir.path()).with_locale("C").with_term(c.term));
    start_in_room(s);
    if (HasFatalFailure()) return;
    s.send("map\r");
    ASSERT_TRUE(s.wait_for("walk"));
    ASSERT_TRUE(s.wait_idle());
    if (!c.shown.empty()) EXPECT_NE(s.row(23).find(c.shown), std::string::npos) << s.row(23);
    EXPECT_NE(s.received().find(c.sent), std::string::npos);
  }
}

// A terminal larger than the screen shows it in its top-left corner; the rest stays blank.
TEST(Screen, LargerTerminalShowsTheScreenTopLeft) {
  pty::temp_dir dir;
  dir.write("30.wld", zone30);
  pty::session s(pty::options().in(dir.path()).size(100, 30));
  start_in_room(s);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(s.wait_idle());
  EXPECT_EQ(s.row(2), "Gatehouse [3000] [INSIDE]" + std::string(75, ' '));
  EXPECT_EQ(s.row(25), " <F1>: Help" + std::string(55, ' ') + "Quelmar v 0.1 " + std::string(20, ' '));
  EXPECT_EQ(s.fg_row(25), std::string(80, 'f') + std::string(20, '7'));
  EXPECT_EQ(s.bg_row(25), std::string(80, '1') + std::string(20, '0'));
  for (int r = 26; r <= 30; ++r) EXPECT_EQ(s.row(r), std::string(100, ' ')) << "row " << r;
}

}  // namespace
