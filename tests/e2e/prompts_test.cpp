// The prompts and fields of the program in a real terminal, with keys as a terminal sends
// them: the ways out of the start-up questions and the building questions, and the keys that
// a field or a line prompt has no use for, which type nothing. Positions are 1-based columns
// and rows of the 80 x 25 terminal.
#include <gtest/gtest.h>

#include <string>

#include "e2e/zonefixture.h"
#include "support/pty.h"

namespace {

using e2e::keys;

// Ctrl+C at "Edit zone:" or "Start in what room?" ends the run there: exit code 1, the
// terminal as it was, the zone file untouched and no rescue file (nothing has changed).
TEST(Prompts, CtrlCAtTheStartUpQuestionsEndsTheRun) {
  struct place {
    const char* what;
    std::string before;  // keys up to the question
    const char* question;
  };
  const place places[] = {
      {"Edit zone", "", "Edit zone: "},
      {"Edit zone, half typed", "3", "Edit zone: 3"},
      {"Start in what room", "30\r", "Start in what room? "},
      {"Start in what room, half typed", "30\r30", "Start in what room? 30"},
  };
  for (const place& p : places) {
    SCOPED_TRACE(p.what);
    pty::temp_dir dir;
    dir.write("30.wld", e2e::zone30);
    pty::session s(pty::options().in(dir.path()));
    ASSERT_TRUE(s.wait_for("Edit zone: "));
    if (!p.before.empty()) s.send(p.before);
    ASSERT_TRUE(s.wait_for(p.question));
    ASSERT_TRUE(s.wait_idle());
    s.send("\x03");
    ASSERT_TRUE(s.wait_exit());
    EXPECT_EQ(s.exit_code(), 1);
    EXPECT_TRUE(s.terminal_restored());
    EXPECT_EQ(dir.read("30.wld"), e2e::zone30);
    EXPECT_FALSE(dir.exists("30.wld.rescue"));
  }
}

// Esc at either building question builds nothing: back at the prompt, the zone unchanged.
TEST(Prompts, EscAnswersNoToTheBuildingQuestions) {
  for (const std::string& answers : {std::string("\x1b"), std::string("\r\x1b")}) {
    SCOPED_TRACE(pty::printable(answers));
    pty::temp_dir dir;
    dir.write("30.wld", e2e::zone30);
    pty::session s(pty::options().in(dir.path()));
    ASSERT_TRUE(e2e::start(s, "30", "3005"));
    ASSERT_TRUE(e2e::type_line(s, "n"));
    s.send("\r");
    ASSERT_TRUE(s.wait_for("Create new room [3006/(n)o]? "));
    ASSERT_TRUE(s.wait_idle());
    s.send(answers);
    ASSERT_TRUE(e2e::wait_prompt(s));
    EXPECT_FALSE(s.contains("[3006]"));
    ASSERT_TRUE(e2e::quit(s, "\r"));
    EXPECT_EQ(dir.read("30.wld"), e2e::zone30);
  }
}

// In the room name field and the link's line input, cursor and function keys, Ins, Tab and
// Ctrl+Y type nothing; the name and the link saved are what was typed.
TEST(Prompts, KeysAFieldHasNoUseForTypeNothing) {
  const std::string useless = keys(pty::keys::up) + keys(pty::keys::down) + keys(pty::keys::pgup) +
                              keys(pty::keys::pgdn) + keys(pty::keys::ins) + keys(pty::keys::f3) +
                              keys(pty::keys::f2) + "\t" + keys(pty::keys::ctrl_y);
  pty::temp_dir dir;
  dir.write("30.wld", e2e::zone30);
  pty::session s(pty::options().in(dir.path()));
  ASSERT_TRUE(e2e::start(s, "30", "3002"));
  ASSERT_TRUE(e2e::type_line(s, "edit"));
  s.send("\r");
  ASSERT_TRUE(s.wait_for("Exit room edit"));

  // The name field: "Cooperage", then the keys, then "s".
  ASSERT_TRUE(e2e::play(s, {{pty::keys::down, 3, 5}, {"\r", 12, 14}, {useless + "s", 13, 14}}));
  EXPECT_TRUE(e2e::row_is(s, 14, "║ Cooperages" + std::string(67, ' ') + "║"));
  ASSERT_TRUE(e2e::play(s, {{"\r", 3, 5}}));

  // The exits table: a north exit made through its link, typed around the same keys.
  s.send(keys(pty::keys::down) + keys(pty::keys::down) + "\r");
  ASSERT_TRUE(s.wait_for("Back to room edit"));
  ASSERT_TRUE(e2e::play(s, {{keys(pty::keys::right) + "\r", 3, 14}, {"30" + useless + "01", 7, 14}}));
  EXPECT_TRUE(e2e::row_is(s, 14, "║ 3001" + std::string(73, ' ') + "║"));
  s.send("\r");
  ASSERT_TRUE(s.wait_for("3001  --  --"));
  s.send(keys(pty::keys::esc) + keys(pty::keys::esc));
  ASSERT_TRUE(s.wait_gone("Exit room edit"));
  ASSERT_TRUE(e2e::wait_prompt(s));
  ASSERT_TRUE(e2e::quit(s, "\r"));

  const std::string saved = dir.read("30.wld").value_or("");
  EXPECT_NE(saved.find("#3002\nCooperages~\nHalf-built barrels stand in rows.\n~\n30 0 0\nD0\n~\n~\n0 -1 3001\nS\n"),
            std::string::npos)
      << saved;
}

}  // namespace
