// Keys as terminals send them, end to end: Esc as the keyboard protocol sends it where the
// terminal answers the protocol's query (its mode pushed at the start, popped on every way
// out), Esc after the escape delay ESCDELAY sets elsewhere, keys from the terminal's own
// description (terminfo), and keys sent together drawn in one frame. Screen positions are
// 1-based columns and rows of the 80 x 25 terminal.
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

#include "e2e/zonefixture.h"
#include "support/pty.h"

namespace {

using std::chrono::milliseconds;

// The room editor from the command line (F3), its menu's cursor on its first item.
::testing::AssertionResult into_room_editor(pty::session& s, std::string_view f3 = pty::keys::f3) {
  s.send(f3);
  if (auto r = s.wait_for("Exit room edit"); !r) return r;
  return e2e::wait_cursor(s, 3, 4);
}

// The keyboard protocol's pop comes before the terminal leaves the alternate screen, whose
// own stack of modes it was pushed on.
::testing::AssertionResult popped_on_the_alternate_screen(const pty::session& s) {
  const std::size_t pop = s.received().rfind("\x1b[<u"), leave = s.received().rfind("\x1b[?1049l");
  if (pop == std::string::npos) return ::testing::AssertionFailure() << "no pop";
  if (leave != std::string::npos && leave < pop) return ::testing::AssertionFailure() << "popped after leaving the alternate screen";
  return ::testing::AssertionSuccess();
}

TEST(TerminalKeys, WhereTheTerminalAnswersTheProtocolEscActsWithoutTheDelay) {
  pty::temp_dir dir;
  dir.write("30.wld", e2e::zone30);
  // An escape delay far longer than the waits below: only an Esc the protocol sends acts.
  pty::session s(pty::options().in(dir.path()).with_keyboard_protocol().set_env("ESCDELAY", "8000"));
  ASSERT_TRUE(e2e::start(s, "30", "3000"));
  EXPECT_EQ(s.keyboard_modes(), 1);
  // The query before the first clear of the screen (which wipes whatever a terminal without
  // the protocol shows of it); the push on the alternate screen, after it is entered.
  const std::size_t query = s.received().find("\x1b[?u"), enter = s.received().find("\x1b[?1049h");
  EXPECT_LT(query, s.received().find("\x1b[2J"));
  EXPECT_LT(enter, s.received().find("\x1b[>1u"));
  ASSERT_TRUE(into_room_editor(s));
  s.send("\x1b[27u");
  EXPECT_TRUE(s.wait_gone("Exit room edit", milliseconds(4000)));
  ASSERT_TRUE(e2e::wait_prompt(s));
  // In the description editor, Ctrl with a letter as the protocol sends it: Ctrl+Y deletes
  // the row. Esc stores the text, Esc leaves the room editor.
  ASSERT_TRUE(into_room_editor(s));
  s.send(e2e::keys(pty::keys::down) + e2e::keys(pty::keys::down) + "\r");
  ASSERT_TRUE(e2e::wait_cursor(s, 1, 16));
  s.send("\x1b[121;5u");
  EXPECT_TRUE(e2e::row_is(s, 16, "Gulls quarrel over a white fish crate."));
  s.send("\x1b[27u");
  EXPECT_TRUE(e2e::wait_cursor(s, 3, 6));
  s.send("\x1b[27u");
  EXPECT_TRUE(s.wait_gone("Exit room edit", milliseconds(4000)));
  ASSERT_TRUE(e2e::wait_prompt(s));
  ASSERT_TRUE(e2e::quit(s, "n"));
  EXPECT_EQ(s.keyboard_modes(), 0);
  EXPECT_TRUE(popped_on_the_alternate_screen(s));
}

TEST(TerminalKeys, ElsewhereEscWaitsTheEscapeDelayEscdelaySets) {
  pty::temp_dir dir;
  dir.write("30.wld", e2e::zone30);
  pty::session s(pty::options().in(dir.path()).set_env("ESCDELAY", "1500"));
  ASSERT_TRUE(e2e::start(s, "30", "3000"));
  ASSERT_TRUE(into_room_editor(s));
  s.send(pty::keys::esc);
  EXPECT_FALSE(s.wait_gone("Exit room edit", milliseconds(500))) << "Esc acted before its delay";
  EXPECT_TRUE(s.wait_gone("Exit room edit", milliseconds(5000)));
  ASSERT_TRUE(e2e::wait_prompt(s));
  ASSERT_TRUE(e2e::quit(s, "n"));
  EXPECT_EQ(s.keyboard_pushes(), 0) << "a mode pushed on a terminal that did not answer";
}

// Stopped, the shell gets the terminal with the mode popped; continued, it is pushed again. A
// run told to stop rescues what was edited and pops it as well.
TEST(TerminalKeys, TheProtocolsModeIsPoppedOnEveryWayOut) {
  pty::temp_dir dir;
  dir.write("30.wld", e2e::zone30);
  pty::session s(pty::options().in(dir.path()).with_keyboard_protocol());
  ASSERT_TRUE(e2e::start(s, "30", "3000"));
  ASSERT_EQ(s.keyboard_modes(), 1);
  const std::size_t mark = s.received().size();
  s.signal(SIGTSTP);
  ASSERT_TRUE(s.wait_until([&] { return s.received().find("\x1b[?1049l", mark) != std::string::npos; }, "the terminal given back"));
  s.signal(SIGCONT);
  ASSERT_TRUE(s.wait_idle());
  // (The program leads its terminal's session here, where a stop does not stop it: it takes
  // the terminal back at once.) Popped before the alternate screen was left, pushed again
  // once it was entered again.
  const std::string stop = s.received().substr(mark);
  const std::size_t left = stop.find("\x1b[?1049l"), entered = stop.find("\x1b[?1049h", left);
  EXPECT_LT(stop.find("\x1b[<u"), left);
  EXPECT_NE(entered, std::string::npos);
  EXPECT_NE(stop.find("\x1b[>1u", entered), std::string::npos);
  EXPECT_EQ(s.keyboard_modes(), 1);
  EXPECT_TRUE(e2e::at_prompt(s));

  ASSERT_TRUE(e2e::type_line(s, "purge"));
  s.send("\r");
  ASSERT_TRUE(s.wait_for("Are you sure"));
  s.send("y");
  ASSERT_TRUE(s.wait_for("Remove it too"));
  s.send("n");
  ASSERT_TRUE(s.wait_idle());
  s.signal(SIGTERM);
  ASSERT_TRUE(s.wait_exit());
  EXPECT_TRUE(dir.exists("30.wld.rescue"));
  EXPECT_TRUE(s.terminal_restored());
  EXPECT_EQ(s.keyboard_modes(), 0);
  EXPECT_TRUE(popped_on_the_alternate_screen(s));
}

// A terminal whose function and cursor keys are in none of the fixed tables: its description
// says what they send, and they act as the keys they are; the same bytes on xterm do nothing.
TEST(TerminalKeys, KeysComeFromTheTerminalsOwnDescription) {
  pty::temp_dir dir;
  dir.write("30.wld", e2e::zone30);
  dir.write("oddkeys.ti",
            "quelmar-oddkeys|a terminal whose keys are in no table,\n"
            "\tkf1=\\E[901~, kf3=\\E[903~, kcuu1=\\E[905~, kcud1=\\E[906~, use=xterm-256color,\n");
  const std::string terminfo = dir.file("terminfo");
  const std::string compile = "tic -o '" + terminfo + "' '" + dir.file("oddkeys.ti") + "' 2>&1";
  ASSERT_EQ(std::system(compile.c_str()), 0) << compile;

  pty::session s(pty::options().in(dir.path()).with_term("quelmar-oddkeys").set_env("TERMINFO", terminfo));
  ASSERT_TRUE(e2e::start(s, "30", "3000"));
  s.send("\x1b[901~");
  ASSERT_TRUE(s.wait_for("Online help"));
  s.send("x");
  ASSERT_TRUE(e2e::wait_prompt(s));
  ASSERT_TRUE(into_room_editor(s, "\x1b[903~"));
  s.send("\x1b[906~");
  EXPECT_TRUE(e2e::wait_cursor(s, 3, 5));
  s.send("\x1b[905~");
  EXPECT_TRUE(e2e::wait_cursor(s, 3, 4));
  s.send(pty::keys::esc);
  ASSERT_TRUE(e2e::wait_prompt(s));
  ASSERT_TRUE(e2e::quit(s, "n"));

  pty::session xterm(pty::options().in(dir.path()));
  ASSERT_TRUE(e2e::start(xterm, "30", "3000"));
  const e2e::screenshot before = e2e::shoot(xterm);
  xterm.send("\x1b[901~\x1b[903~");
  ASSERT_TRUE(xterm.wait_idle());
  EXPECT_EQ(e2e::shoot(xterm), before);
  ASSERT_TRUE(e2e::quit(xterm, "n"));
}

// The program's write calls so far (of any file).
long long writes_of(pid_t pid) {
  std::ifstream io("/proc/" + std::to_string(pid) + "/io");
  std::string line;
  while (std::getline(io, line))
    if (line.starts_with("syscw:")) return std::strtoll(line.c_str() + 6, nullptr, 10);
  return -1;
}

// Keys sent together (a paste into the description editor) are drawn in one frame, which
// shows what typing them one by one shows.
TEST(TerminalKeys, KeysSentTogetherAreDrawnOnce) {
  const std::string paste = "Ropes, nets and " + e2e::keys(pty::keys::left) + e2e::keys(pty::keys::left) + "tarred floats.";
  auto run = [&](bool together, long long& frames) {
    pty::temp_dir dir;
    dir.write("30.wld", e2e::zone30);
    pty::session s(pty::options().in(dir.path()));
    EXPECT_TRUE(e2e::start(s, "30", "3000"));
    EXPECT_TRUE(into_room_editor(s));
    s.send(e2e::keys(pty::keys::down) + e2e::keys(pty::keys::down));
    EXPECT_TRUE(e2e::wait_cursor(s, 3, 6));
    s.send("\r");
    EXPECT_TRUE(e2e::wait_cursor(s, 1, 16));
    const long long before = writes_of(s.pid());
    if (together) {
      s.send(paste);
      EXPECT_TRUE(s.wait_idle());
    } else {
      for (std::size_t at = 0; at < paste.size();) {
        const std::size_t length = paste[at] == '\x1b' ? pty::keys::left.size() : 1;
        s.send(std::string_view(paste).substr(at, length));
        EXPECT_TRUE(s.wait_idle());
        at += length;
      }
    }
    frames = writes_of(s.pid()) - before;
    return e2e::shoot(s);
  };
  long long together = 0, onebyone = 0;
  const e2e::screenshot pasted = run(true, together), typed = run(false, onebyone);
  EXPECT_EQ(pasted, typed) << e2e::difference(typed, pasted);
  EXPECT_EQ(together, 1);
  EXPECT_GT(onebyone, 20);
}

}  // namespace
