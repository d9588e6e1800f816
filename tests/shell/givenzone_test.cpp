// Runs whose zone prompt is answered from the command line, and what the standard output
// showed at the end of a run, kept for the ordinary terminal. Screen rows are 1-based
// absolute.
#include <gtest/gtest.h>

#include <optional>
#include <regex>

#include "console/console.h"
#include "core/log.h"
#include "shell/scenario.h"

namespace {

using namespace scenario;

using givenzone_test = zone30dir;

TEST_F(givenzone_test, GivenAnswerIsShownAfterThePromptAndNamesTheFile) {
  write("abcdefghijkl.wld", zone30());
  std::filesystem::create_directory("zones");
  write("zones/30.wld", zone30());
  const struct {
    std::optional<std::string> zone;
    script keys;
    std::string row1;
    const char* backup;
  } cases[] = {
      {"30", {}, "Edit zone: 30", "30.bak"},
      {"abcdefghijkl", {}, "Edit zone: abcdefghijkl", "abcdefghijkl.bak"},
      // Typed, the thirteenth character is not taken: both ways give the same file.
      {std::nullopt, {"abcdefghijklm\r"}, "Edit zone: abcdefghijkl", "abcdefghijkl.bak"},
      // A path opens the zone file where it names, with the backup beside it.
      {std::nullopt, {"zones/30\r"}, "Edit zone: zones/30", "zones/30.bak"},
      // An answer that ends in ".wld" already is the file's name.
      {"30.wld", {}, "Edit zone: 30.wld", "30.bak"},
      {std::nullopt, {"30.wld\r"}, "Edit zone: 30.wld", "30.bak"},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(c.backup);
    EXPECT_FALSE(run(c.keys, c.zone)) << c.row1;
    EXPECT_EQ(rows(1, 2), (std::vector<std::string>{c.row1, "Start in what room?"}));
    EXPECT_TRUE(std::filesystem::exists(c.backup)) << c.row1;
  }
}

TEST_F(givenzone_test, GivenAnswerTakesNoKey) {
  // The first key goes to the start-room question.
  ASSERT_TRUE(run({"3000\r", "quit\r", "\r", "n", "x"}, "30"));
  EXPECT_EQ(code, 1);
  EXPECT_EQ(left_over, 0u);
}

TEST_F(givenzone_test, MissingZoneGivenEndsThroughTheLog) {
  ASSERT_TRUE(run({"x"}, "31"));
  EXPECT_TRUE(endedonfatal());
  EXPECT_EQ(left_over, 0u);
  EXPECT_EQ(row(1), "Cannot open .wld file!");
  EXPECT_EQ(row(2), "31.wld: No such file or directory");
}

// The record holds exactly what the last screen showed through the standard output: the log,
// then the two heap lines (nothing of the prompts or the quit answers before them).
TEST_F(givenzone_test, EndOfTheRunIsRecordedForTheOrdinaryTerminal) {
  write("31.wld", record(3101, "B", "b\n", "0", 0) + record(3100, "A", "a\n", "0", 0) + "$\n");
  ASSERT_TRUE(run({"3100\r", "quit\r", "\r", "n", "x"}, "31"));
  const std::regex normal(
      "Incorrect order of room vnums in \\.wld file\\.\n"
      "Free memory on heap when program starts is : ([0-9]+) bytes\\.\n"
      "Free memory on heap after memory cleanup is: ([0-9]+) bytes\\.\n");
  const std::string recorded = console::stdout_recorded();
  std::smatch figures;
  ASSERT_TRUE(std::regex_match(recorded, figures, normal)) << recorded;
  EXPECT_EQ(figures[1], figures[2]) << "the record moved the heap figure";

  logreset();
  ASSERT_TRUE(run({"x"}, "32"));
  EXPECT_TRUE(endedonfatal());
  EXPECT_EQ(console::stdout_recorded(), "Cannot open .wld file!\n32.wld: No such file or directory\n");
}

}  // namespace
