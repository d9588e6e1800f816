// The program in a real (pseudo-)terminal: start-up errors, the way out on every path with
// the terminal restored, resizing, and keys typed the way a terminal sends them.
// Screen positions are 1-based columns and rows of the terminal.
#include <signal.h>

#include <gtest/gtest.h>

#include <string>

#include "support/pty.h"
#include "zonefixture.h"

namespace {

using namespace std::string_literals;

std::string padded(std::string text, std::size_t width = 80) {
  // Pads by characters, not bytes: the text may hold UTF-8.
  std::size_t chars = 0;
  for (unsigned char c : text) chars += (c & 0xC0) != 0x80;
  if (chars < width) text.append(width - chars, ' ');
  return text;
}

TEST(Terminal, MissingZoneFileShowsTheLogAndEndsWithTheTerminalRestored) {
  pty::temp_dir dir;
  pty::session s(pty::options().in(dir.path()));
  ASSERT_TRUE(s.wait_for("Edit zone: "));
  EXPECT_TRUE(s.alternate_screen());
  s.send("30"s + std::string(pty::keys::enter));
  ASSERT_TRUE(s.wait_for("Cannot open .wld file!"));
  s.send("x");
  ASSERT_TRUE(s.wait_exit());
  EXPECT_EQ(s.exit_code(), 1);
  EXPECT_TRUE(s.terminal_restored());
  EXPECT_FALSE(dir.exists("30.bak"));
}

TEST(Terminal, StandardInputNotATerminal) {
  const pty::plain_result r = pty::run_plain({QUELMAR_BINARY}, "/dev/null");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("standard input is not a terminal"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");  // no screen drawn into a pipe
}

TEST(Terminal, TerminalTypesThatCannotBeUsed) {
  struct term_case {
    std::string term;
    std::string message;
  };
  const term_case cases[] = {
      {"", "TERM is not set"},
      {"no-such-terminal", "unknown terminal type \"no-such-terminal\""},
      {"dumb", "cannot place the cursor"},
  };
  for (const term_case& c : cases) {
    pty::session s(pty::options().with_term(c.term));
    EXPECT_TRUE(s.wait_for(c.message)) << "TERM=" << c.term;
    ASSERT_TRUE(s.wait_exit()) << "TERM=" << c.term;
    EXPECT_EQ(s.exit_code(), 1) << "TERM=" << c.term;
    EXPECT_TRUE(s.terminal_restored()) << "TERM=" << c.term;
  }
}

// Told to stop, or the terminal going away, ends the run at once with the terminal restored.
TEST(Terminal, SignalsAndHangUpEndTheRunCleanly) {
  struct way_out {
    const char* what;
    int sig;  // 0: the terminal is hung up
  };
  const way_out cases[] = {{"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}, {"hang-up", 0}};
  for (const way_out& c : cases) {
    pty::temp_dir dir;
    pty::session s(pty::options().in(dir.path()));
    ASSERT_TRUE(s.wait_for("Edit zone: ")) << c.what;
    s.send("30");
    ASSERT_TRUE(s.wait_for("Edit zone: 30")) << c.what;
    if (c.sig != 0) {
      s.signal(c.sig);
    } else {
      s.hang_up();
    }
    ASSERT_TRUE(s.wait_exit()) << c.what;
    EXPECT_EQ(s.exit_code(), 1) << c.what;
    if (c.sig != 0) {
      EXPECT_TRUE(s.terminal_restored()) << c.what;
    }
    EXPECT_FALSE(dir.exists("30.bak")) << c.what;
  }
}

// Stopped (Ctrl+Z) and continued, the program gives the terminal back and then takes it again
// in its own modes: what it draws afterwards (lines moved down by line feeds, the window
// scrolled) lands where a run that was never stopped draws it. (Here the program is the
// leader of its terminal's session, where a stop signal does not stop it: it gives the
// terminal back and takes it again at once.)
TEST(Terminal, StoppedAndContinuedDrawsAsBefore) {
  auto run = [](bool stop) {
    pty::temp_dir dir;
    dir.write("30.wld", e2e::zone30);
    pty::session s(pty::options().in(dir.path()));
    EXPECT_TRUE(e2e::start(s, "30", "3000"));
    if (stop) {
      const std::size_t mark = s.received().size();
      s.signal(SIGTSTP);
      const std::string normal_screen = "\x1b[?1049l";
      EXPECT_TRUE(s.wait_until([&] { return s.received().find(normal_screen, mark) != std::string::npos; },
                               "the terminal given back"));
      s.signal(SIGCONT);
      EXPECT_TRUE(s.wait_idle());
      EXPECT_TRUE(s.alternate_screen() && e2e::at_prompt(s)) << s.dump();
    }
    for (const char* line : {"north", "south"}) {
      EXPECT_TRUE(e2e::type_line(s, line));
      s.send("\r");
      EXPECT_TRUE(s.wait_idle());
    }
    // In the description editor, a move one row down keeps the column.
    for (std::string_view key : {pty::keys::f3, pty::keys::down, pty::keys::down, pty::keys::enter, pty::keys::right,
                                 pty::keys::right, pty::keys::right, pty::keys::down}) {
      s.send(key);
      EXPECT_TRUE(s.wait_idle());
    }
    return e2e::shoot(s);
  };
  const e2e::screenshot plain = run(false), stopped = run(true);
  EXPECT_EQ(plain, stopped) << e2e::difference(plain, stopped);
}

TEST(Terminal, TooSmallTerminalAsksToBeEnlargedAndTheScreenComesBack) {
  pty::session s;
  ASSERT_TRUE(s.wait_for("Edit zone: "));
  s.send("3");
  ASSERT_TRUE(s.wait_idle());
  EXPECT_EQ(s.row(1), padded("Edit zone: 3"));

  s.resize(60, 20);
  ASSERT_TRUE(s.wait_idle());
  EXPECT_EQ(s.row(1), padded("Enlarge the terminal to 80 x 24 or more (now 60 x 20).", 60));
  for (int r = 2; r <= 20; ++r) EXPECT_EQ(s.row(r), std::string(60, ' ')) << "row " << r;

  s.send("0\r");  // keys typed at a screen the user cannot see are dropped
  ASSERT_TRUE(s.wait_idle());
  EXPECT_FALSE(s.contains("Edit zone"));
  s.resize(79, 30);
  ASSERT_TRUE(s.wait_idle());
  EXPECT_EQ(s.row(1), padded("Enlarge the terminal to 80 x 24 or more (now 79 x 30).", 79));
  // Narrower than the request: it goes on on the next line.
  s.resize(40, 10);
  ASSERT_TRUE(s.wait_idle());
  EXPECT_EQ(s.row(1), padded("Enlarge the terminal to 80 x 24 or more", 40));
  EXPECT_EQ(s.row(2), padded("(now 40 x 10).", 40));
  for (int r = 3; r <= 10; ++r) EXPECT_EQ(s.row(r), std::string(40, ' ')) << "row " << r;

  s.resize(80, 25);
  ASSERT_TRUE(s.wait_idle());
  EXPECT_EQ(s.row(1), padded("Edit zone: 3"));
  for (int r = 2; r <= 25; ++r) EXPECT_EQ(s.row(r), padded("")) << "row " << r;
  EXPECT_EQ(s.cursor(), std::make_pair(13, 1));

  // Keys count again once the screen is back.
  s.send("0");
  ASSERT_TRUE(s.wait_idle());
  EXPECT_EQ(s.row(1), padded("Edit zone: 30"));
}

// A size no terminal has, as a terminal may report it for a moment: the size that follows
// is taken all the same, and keys count there.
TEST(Terminal, ASizeTooLargeToKeepIsFollowedByTheNextOne) {
  for (const int huge : {65535, 32768, 20000}) {
    SCOPED_TRACE(huge);
    pty::session s;
    ASSERT_TRUE(s.wait_for("Edit zone: "));
    s.send("3");
    ASSERT_TRUE(s.wait_idle());
    s.report_size(huge, huge);
    ASSERT_TRUE(s.wait_idle());
    s.resize(80, 25);
    ASSERT_TRUE(s.wait_idle());
    s.resize(70, 20);
    ASSERT_TRUE(s.wait_idle());
    EXPECT_EQ(s.row(1), padded("Enlarge the terminal to 80 x 24 or more (now 70 x 20).", 70));
    s.resize(80, 25);
    ASSERT_TRUE(s.wait_idle());
    EXPECT_EQ(s.row(1), padded("Edit zone: 3"));
    s.send("0");
    ASSERT_TRUE(s.wait_idle());
    EXPECT_EQ(s.row(1), padded("Edit zone: 30"));
  }
}

// What the zone prompt's line input shows for keys as a terminal sends them: the decoding of
// Backspace, Left, UTF-8 and function keys, and control characters drawn as their PC glyphs.
TEST(Terminal, KeysTypedAtTheZonePrompt) {
  struct typing_case {
    std::string keys;   // all sent at once, as a fast typist's terminal may
    std::string shown;  // row 1 after "Edit zone: "
  };
  const typing_case cases[] = {
      {"ab\x7f" "c", "ac"},
      {"ab\b", "a"},
      {"xy"s + std::string(pty::keys::left), "x"},
      {"\xc3\xa9\xc2\xa3", "é£"},
      {std::string(pty::keys::f1) + std::string(pty::keys::up) + "q", "q"},
      // Control characters are not taken, Esc among them.
      {"a" + std::string(pty::keys::esc), "a"},
      {"a\x01\x19\tb", "ab"},
      // Ctrl+Z, Ctrl+\\ send no signal and Ctrl+S, Ctrl+Q stop no output: they are keys, of
      // no use here.
      {"a\x1a\x1c\x13\x11", "a"},
  };
  for (const typing_case& c : cases) {
    pty::session s;
    ASSERT_TRUE(s.wait_for("Edit zone: "));
    const std::size_t before = s.received().size();
    s.send(c.keys);
    ASSERT_TRUE(s.wait_idle()) << "typed: " << pty::printable(c.keys);
    EXPECT_EQ(s.row(1), padded("Edit zone: " + c.shown)) << "typed: " << pty::printable(c.keys);
    // Control characters typed into the text never reach the terminal as themselves (ESC
    // and Backspace are left out: the cursor movements use them).
    const std::string output = s.received().substr(before);
    for (char k : c.keys) {
      if (k != '\x1b' && k != '\b' && static_cast<unsigned char>(k) < 0x20) {
        EXPECT_EQ(output.find(k), std::string::npos) << "control byte " << int{k} << " sent to the terminal";
      }
    }
  }
}

}  // namespace
