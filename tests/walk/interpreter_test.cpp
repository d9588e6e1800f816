// The command words and their abbreviations, the matching routine, the leading number, and
// the commands whose faults show without a whole run (the repeat guard, the literal look
// message). Screen rows are 1-based absolute.
#include "walk/interpreter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "console/headless.h"
#include "core/log.h"
#include "walk/mudenv.h"
#include "walk/session.h"
#include "walkscreen.h"

namespace {

struct abbrevcase {
  const char* text;
  const char* fullword;
  int result;
  const char* arguments;  // expected rest on a match
};

TEST(Isabbrev, MatchesTheFirstWordAsAPrefix) {
  const abbrevcase cases[] = {
      {"n", "north", 1, ""},
      {"NoR", "north", 1, ""},
      {"north", "north", 1, ""},
      {"norths", "north", 0, nullptr},       // longer than the word
      {"nx", "north", 0, nullptr},
      {"", "north", 0, nullptr},
      {"n", "", 0, nullptr},
      {"north foo bar", "north", 1, "foo bar"},
      {"look  two", "look", 1, " two"},      // exactly one blank is skipped
      {"look ", "look", 1, ""},
      {" look", "look", 0, nullptr},
      {"che x", "chest box", 1, "x"},         // fullword may go on past the word
      {"chestb", "chest box", 0, nullptr},
      {"chest box", "chest", 1, "box"},
      {"!", "!", 1, ""},
      {"!!", "!", 0, nullptr},
  };
  for (const abbrevcase& c : cases) {
    std::string_view arguments = "untouched";
    EXPECT_EQ(isabbrev(c.text, c.fullword, arguments), c.result) << '"' << c.text << "\" against \"" << c.fullword << '"';
    EXPECT_EQ(arguments, c.result ? c.arguments : "untouched") << '"' << c.text << "\" against \"" << c.fullword << '"';
  }
}

struct commandcase {
  const char* typed;
  const char* command;  // the word of the command it selects, "" for none
};

TEST(CommandList, ShortestFormsSelectTheirCommands) {
  const commandcase cases[] = {
      {"!", "!"},  {"! more", "!"}, {"d", "down"},     {"do", "down"},   {"down", "down"},
      {"e", "east"},    {"ea", "east"},       {"east", "east"},  {"ed", "edit"},   {"edi", "edit"},
      {"edit", "edit"}, {"g", "goto"},        {"goto", "goto"},  {"l", "look"},    {"look", "look"},
      {"n", "north"},   {"north", "north"},   {"o", "olc"},      {"olc", "olc"},   {"p", "purge"},
      {"purge", "purge"}, {"q", "qui"},       {"qu", "qui"},     {"qui", "qui"},   {"quit", "quit"},
      {"s", "south"},   {"south", "south"},   {"u", "up"},       {"up", "up"},     {"w", "west"},
      {"west", "west"}, {"QUIT", "quit"},     {"EdIt", "edit"},  {"north 3 x", "north"},
      {"quitx", ""},      {"edits", ""},          {"x", ""},           {"!!", ""},         {"", ""},
      {"lo0k", ""},
      // "help" comes after the first fourteen: only words that selected none of them select it.
      {"h", "help"},    {"he", "help"},       {"HeLp", "help"},  {"help me", "help"}, {"helps", ""},
  };
  for (const commandcase& c : cases) {
    EXPECT_EQ(walktest::selected(c.typed), c.command) << '"' << c.typed << '"';
  }
  EXPECT_EQ(walktest::placeof("qui"), 5);
  EXPECT_EQ(walktest::placeof("quit"), 6);
  EXPECT_EQ(walktest::placeof("help"), 14);
  EXPECT_EQ(walktest::placeof("help"), walktest::placeof("purge") + 1);
}

// One room of zone 30 in slot 0 and a session standing in it.
class commandscreen : public ::testing::Test {
 protected:
  void SetUp() override {
    console::use_headless();
    logreset();
    auto room = std::make_unique<troom>(3000, 30, &world);
    room->roomname = "Gatehouse";
    room->roomdescription = "A gate.\n";
    room->roomdescription_colors = std::string(8, '\x0b');
    world[0] = std::move(room);
    session = std::make_unique<tsession>(world, 30, 0);
  }
  void TearDown() override { logreset(); }

  int exec(const std::string& line) { return session->mudenv.execcmd(line, *session); }

  static std::string trimmed(int row) {
    std::string text = console::row_text(row);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }

  wld_table world;
  std::unique_ptr<tsession> session;
};

TEST_F(commandscreen, RepeatNeverRunsALineThatRepeatsAgain) {
  const struct {
    const char* stored;
    const char* line;
    const char* row2;  // what the command wrote on the row after the cursor's
  } cases[] = {
      {"!", "!", ""},                 // would otherwise recurse for ever
      {"! qui", "!", ""},
      {"", "!", ""},
      {"qui", "!", "You must type whole 'quit' to quit :)"},
      {"qui", "! qui", "Huh?!?"},     // only the bare "!" repeats
      {"qui", "!x", "Huh?!?"},
  };
  for (const auto& c : cases) {
    console::use_headless();
    session->mudenv.oldcommandstr = c.stored;
    EXPECT_EQ(exec(c.line), 1) << c.stored << " / " << c.line;
    EXPECT_EQ(trimmed(2), c.row2) << c.stored << " / " << c.line;
  }
}

TEST_F(commandscreen, LookFailureShowsTheWordsLiterally) {
  EXPECT_EQ(exec("look %s%n %d"), 1);
  EXPECT_EQ(trimmed(2), "You cannot see any %s%n %ds here.");
}

}  // namespace
