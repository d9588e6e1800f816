// Two runs of the real program on one world at the same time, as two builders of a team: each
// edits a zone of its own and saves it; the zone the other run holds cannot be changed.
// Screen positions are 1-based columns and rows of the 80 x 25 terminal.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/zonefixture.h"
#include "support/pty.h"

namespace {

// Ends a run with quit, saving, once the log names the file it saved.
::testing::AssertionResult quitsaving(pty::session& s, const std::string& saved) {
  if (auto r = e2e::type_line(s, "quit"); !r) return r;
  s.send("\r");
  if (auto r = s.wait_for("Are you sure you want to quit [Y/n]? "); !r) return r;
  s.send("\r");
  if (auto r = s.wait_for("Do you want to save .wld file [Y/n]? "); !r) return r;
  s.send("\r");
  if (auto r = s.wait_for(saved + " was saved."); !r) return r << "\n" << s.dump();
  s.send("x");
  if (auto r = s.wait_exit(); !r) return r;
  return s.terminal_restored();
}

::testing::AssertionResult command(pty::session& s, const std::string& line, const std::string& answer) {
  if (auto r = e2e::type_line(s, line); !r) return r;
  s.send("\r");
  auto r = s.wait_for(answer);
  if (!r) r << "\n" << s.dump();
  return r;
}

TEST(worldruns, TwoRunsEditTwoZonesOfOneWorld) {
  pty::temp_dir dir;
  std::filesystem::create_directories(dir.file("wld"));
  std::filesystem::create_directories(dir.file("zon"));
  const std::string zone30 = "#3000\nQuay~\nThe old quay.\n~\n30 0 1\nD2\n~\n~\n0 0 3100\nS\n$\n";
  const std::string zone31 = "#3100\nPier~\nA long pier.\n~\n31 0 1\nD0\n~\n~\n0 0 3000\nS\n$\n";
  dir.write("wld/30.wld", zone30);
  dir.write("wld/31.wld", zone31);
  dir.write("zon/30.zon", "#30\nBuilder~\nThe Quay~\n3000 3099 30 2 d 0 0 0 -1\nS\n$\n");
  dir.write("zon/31.zon", "#31\nThe Pier~\n3199 30 2\nS\n$\n");

  pty::session first(pty::options().in(dir.path()));
  pty::session second(pty::options().in(dir.path()));
  ASSERT_TRUE(e2e::start(first, "wld/30", "3000"));
  ASSERT_TRUE(e2e::start(second, "wld/31", "3100"));
  ASSERT_TRUE(command(first, "dig west", "New room 3001"));
  ASSERT_TRUE(command(second, "dig east", "New room 3101"));
  // The second run walks into zone 30, which the first holds.
  ASSERT_TRUE(command(second, "north", "You are in zone 30 (30.wld) now."));
  ASSERT_TRUE(command(second, "dig east",
                      "30.wld is being edited by another run (pid " + std::to_string(first.pid()) + ")."));
  ASSERT_TRUE(quitsaving(first, "wld/30.wld"));
  ASSERT_TRUE(quitsaving(second, "wld/31.wld"));
  EXPECT_FALSE(second.contains("wld/30.wld was saved."));

  const std::string saved30 = dir.read("wld/30.wld").value_or("");
  const std::string saved31 = dir.read("wld/31.wld").value_or("");
  EXPECT_NE(saved30.find("#3001\nAn unfinished room~"), std::string::npos) << saved30;
  EXPECT_EQ(saved30.find("#3002"), std::string::npos) << "the second run's dig was refused:\n" << saved30;
  EXPECT_NE(saved31.find("#3101\nAn unfinished room~"), std::string::npos) << saved31;
  EXPECT_EQ(dir.read("wld/30.bak"), zone30);
  EXPECT_EQ(dir.read("wld/31.bak"), zone31);
}

}  // namespace
