// Start-up and shutdown of whole runs: the zone and start-room prompts, the empty and the
// missing zone, the quit questions with the saved file, the log and the heap figures.
// Screen rows are 1-based absolute.
#include <gtest/gtest.h>

#include <regex>

#include "shell/scenario.h"
#include "walk/interpreter.h"

namespace {

using namespace scenario;

using run_test = zone30dir;

TEST_F(run_test, StartRoomIsAskedUntilARoomOfTheZoneIsNamed) {
  const struct {
    const char* answer;
    const char* header;  // the room editor opened on the start room; nullptr: refused
  } cases[] = {
      {"2999", nullptr},
      {"3200", nullptr},
      {"abc", nullptr},
      {"3003", nullptr},
      {"-3005", nullptr},
      {"3005", "Room number: 3005"},
      {"+3005", "Room number: 3005"},
      {" 30051", "Room number: 3005"},  // a sixth character is not taken
      {"", "Room number: 3000"},        // Enter alone: the zone's lowest room
  };
  for (const auto& c : cases) {
    if (c.header) {
      EXPECT_FALSE(run({"30\r", std::string(c.answer) + "\r", "edit\r"})) << c.answer;
      EXPECT_EQ(console::text_at(3, 2, 17), c.header) << c.answer;
    } else {
      EXPECT_FALSE(run({"30\r", std::string(c.answer) + "\r"})) << c.answer;
      std::string echoed = "Start in what room? " + std::string(c.answer);
      echoed.erase(echoed.find_last_not_of(' ') + 1);
      EXPECT_EQ(rows(1, 5), (std::vector<std::string>{"Edit zone: 30", echoed, "Room does not exist",
                                                      "Start in what room?", ""}))
          << c.answer;
    }
  }
  // The lowest room is the lowest built one, wherever the zone's rooms begin.
  write("31.wld", record(3107, "Seventh", "s\n", "0", 0) + record(3150, "Fiftieth", "f\n", "0", 0) + "$\n");
  EXPECT_FALSE(run({"31\r", "\r"}));
  EXPECT_TRUE(shows_row("Seventh [3107] [INSIDE]"));
}

// Ctrl+C at the two start-up questions ends the run at once: nothing has been changed, so
// nothing is written (no zone file, no rescue file) and no key is waited for.
TEST_F(run_test, CtrlCAtTheStartUpQuestionsEndsTheRun) {
  const std::string original = zone30();
  const struct {
    const char* where;
    script keys;
    bool backup;  // the zone was read: its backup exists
  } cases[] = {
      {"Edit zone", {"\x03"}, false},
      {"Edit zone, after typing", {"30\x03"}, false},
      {"Start in what room", {"30\r", "\x03"}, true},
      {"Start in what room, after a refusal", {"30\r", "abc\r", "30\x03"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    std::filesystem::remove("30.bak");
    write("30.wld", original);
    script keys = c.keys;
    keys.push_back("x");  // must stay unread
    ASSERT_TRUE(run(keys));
    EXPECT_EQ(code, 1);
    EXPECT_EQ(left_over, 1u);
    EXPECT_EQ(read("30.wld"), original);
    EXPECT_EQ(std::filesystem::exists("30.bak"), c.backup);
    EXPECT_FALSE(std::filesystem::exists("30.wld.rescue"));
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(".")) files.push_back(entry.path().filename());
    EXPECT_EQ(files.size(), c.backup ? 2u : 1u);
  }
}

// The final screen is the log and the heap lines on a cleared screen: when they scroll, no
// piece of the bottom bar or of the command screen goes up with them.
TEST_F(run_test, TheLogAtTheEndIsShownOnAClearScreen) {
  std::string zone;
  for (int vnum = 3129; vnum >= 3100; --vnum) zone += record(vnum, "Room", "r\n", "0", 0);  // 29 warnings
  write("31.wld", zone + "$\n");
  ASSERT_TRUE(run({"31\r", "3100\r", "quit\r", "\r", "n", "x"}));
  for (int r = 1; r <= 22; ++r) EXPECT_EQ(row(r), "Incorrect order of room vnums in .wld file.") << "row " << r;
  EXPECT_EQ(rows(23, 25)[0].rfind("Free memory on heap when program starts is : ", 0), 0u);
  EXPECT_EQ(rows(23, 25)[1].rfind("Free memory on heap after memory cleanup is: ", 0), 0u);
  EXPECT_EQ(row(25), "");
  EXPECT_FALSE(shows("Quelmar v 0.1"));
  EXPECT_FALSE(shows("<F1>"));
  for (int r = 1; r <= console::height; ++r)
    for (int col = 1; col <= console::width; ++col) EXPECT_EQ(console::attr_at(col, r), 0x07) << col << "," << r;
}

TEST_F(run_test, StartRoomIsShownFromRowTwoOfACleanScreenWithTheBar) {
  script keys = {"30\r"};
  for (int i = 0; i < 14; ++i) keys.push_back("abc\r");  // enough refusals to scroll the screen
  keys.push_back("3000\r");
  ASSERT_FALSE(run(keys));
  EXPECT_EQ(rows(1, 11), (std::vector<std::string>{"", "Gatehouse [3000] [INSIDE]", "[ * ]", "A small gatehouse.",
                                                   "Extras: [ * ]", "Exits:", "[North] Courtyard [3001]",
                                                   "[East ] Hall of Echoes [3005]", "", ">", ""}));
  EXPECT_EQ(row(24), "");
  EXPECT_EQ(row(25), " <F1>: Help" + std::string(55, ' ') + "Quelmar v 0.1");
}

TEST_F(run_test, NormalEndShowsTheLogThenBothHeapFiguresAndReturnsOne) {
  // Out of order: a warning that must wait for the end of the run.
  write("31.wld", record(3101, "B", "b\n", "0", 0) + record(3100, "A", "a\n", "0", 0) + "$\n");
  ASSERT_TRUE(run({"31\r", "3100\r", "quit\r", "\r", "n", "x"}));
  EXPECT_EQ(code, 1);
  EXPECT_EQ(left_over, 0u);
  EXPECT_EQ(row(1), "Incorrect order of room vnums in .wld file.");
  const std::regex start("Free memory on heap when program starts is : [0-9]+ bytes\\.");
  const std::regex end("Free memory on heap after memory cleanup is: [0-9]+ bytes\\.");
  EXPECT_TRUE(std::regex_match(row(2), start)) << row(2);
  EXPECT_TRUE(std::regex_match(row(3), end)) << row(3);
}

TEST_F(run_test, EmptyZoneGoesToShutdownWithoutTheStartQuestion) {
  write("32.wld", "$\n");
  ASSERT_TRUE(run({"32\r", "x"}));  // no answer is read for a start room
  EXPECT_EQ(code, 1);
  EXPECT_EQ(left_over, 0u);
  EXPECT_FALSE(shows("Start in what room?"));
  EXPECT_EQ(rows(1, 2), (std::vector<std::string>{"Empty .wld file.", "The zone has no rooms."}));
  EXPECT_TRUE(shows("Free memory on heap after memory cleanup is: "));
  EXPECT_EQ(read("32.wld"), "$\n");
}

TEST_F(run_test, MissingZoneFileEndsTheRunThroughTheLog) {
  // An answer that already ends in ".wld" is not given a second one; the log names the file
  // and why it could not be opened.
  for (const char* answer : {"nofile", "nofile.wld"}) {
    SCOPED_TRACE(answer);
    logreset();
    ASSERT_TRUE(run({std::string(answer) + "\r", "x"})) << "the run went on without a zone file";
    EXPECT_TRUE(endedonfatal()) << "the run went on without a zone file";
    EXPECT_EQ(row(1), "Cannot open .wld file!");
    EXPECT_EQ(row(2), "nofile.wld: No such file or directory");
    EXPECT_FALSE(std::filesystem::exists("nofile.bak"));
  }
  // A directory of that name cannot be read either.
  std::filesystem::create_directory("adir.wld");
  logreset();
  ASSERT_TRUE(run({"adir\r", "x"}));
  EXPECT_TRUE(endedonfatal());
  EXPECT_EQ(row(2), "adir.wld is not a regular file");
}

TEST_F(run_test, AnAnswerEndingInWldIsTheFileName) {
  ASSERT_TRUE(run({"30.wld\r", "3005\r", "purge\r", "y", "n", "quit\r", "y", "y", "x"}));
  EXPECT_EQ(code, 1);
  EXPECT_EQ(read("30.bak"), zone30());
  EXPECT_EQ(read("30.wld").find("#3005\n"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists("30.wld.wld"));
}

// Room 3005 is purged first, so a saved file differs from the one read.
TEST_F(run_test, QuitAnswersDecideWhetherTheZoneIsWritten) {
  const struct {
    script answers;  // after "quit" and Enter
    bool saved;
  } cases[] = {
      {{"Y\r"}, true},
      {{"\r\r"}, true},
      {{"\rn"}, false},
      {{"yN"}, false},
      {{"xy", "zq\r"}, true},                    // other keys are ignored
      {{"n", "quit\r", "yy"}, true},              // "n" is back at the prompt
      {{std::uint16_t{0x6E00}, "\r\r"}, true},    // an extended key is no "n", whatever its scan code
      {{"\r\x1b", "quit\r", "\rn"}, false},        // Esc at the save question: back to editing
      {{"\x1b", "quit\r", "y\x1b", "quit\r", "yy"}, true},
  };
  const std::string original = zone30();
  for (const auto& c : cases) {
    write("30.wld", original);
    script keys = {"30\r", "3005\r", "purge\ryn", "quit\r"};  // "n": the exit of 3000 stays
    keys.insert(keys.end(), c.answers.begin(), c.answers.end());
    keys.push_back("x");
    ASSERT_TRUE(run(keys)) << "case " << (&c - cases);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(save, c.saved ? 1 : 0) << "case " << (&c - cases);
    const std::string file = read("30.wld");
    if (c.saved) {
      EXPECT_EQ(file.find("#3005\n"), std::string::npos) << "case " << (&c - cases);
      EXPECT_NE(file.find("#3002\n"), std::string::npos) << "case " << (&c - cases);
    } else {
      EXPECT_EQ(file, original) << "case " << (&c - cases);
    }
    EXPECT_EQ(read("30.bak"), original) << "case " << (&c - cases);
  }
}

TEST_F(run_test, QuitAnswersAreEchoedInLowerCase) {
  const struct {
    const char* answer;
    std::vector<std::string> tail;
  } cases[] = {
      {"Y", {">quit", "Are you sure you want to quit [Y/n]? y", "Do you want to save .wld file [Y/n]?"}},
      {"\r", {">quit", "Are you sure you want to quit [Y/n]?", "Do you want to save .wld file [Y/n]?"}},
      {"N", {">quit", "Are you sure you want to quit [Y/n]? n", ">"}},
      {"\x1b", {">quit", "Are you sure you want to quit [Y/n]?", ">"}},
      {"y\x1b", {"Are you sure you want to quit [Y/n]? y", "Do you want to save .wld file [Y/n]?", ">"}},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(run({"30\r", "3005\r", "quit\r", c.answer}));
    EXPECT_EQ(tail(3), c.tail) << c.answer;
  }
}

}  // namespace
