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

// A world of area files through its area.lst: the run starts in a Merc area, walks into the ROM
// area its exit leads to, digs a room there, and saves only that area: its new room in ROM's
// form within #ROOMS, every other section as it was; the area it left is not written.
TEST(worldruns, AnAreaWorldIsWalkedAndOneAreaSaved) {
  pty::temp_dir dir;
  const std::string quay =
      "#AREA\t{ 1 10} Quel    The Quay~\n\n#ROOMS\n#4500\nQuay~\nThe old quay.\n~\n0 0 1\nD0\n~\n~\n0 -1 4600\nS\n"
      "#0\n\n#RESETS\nS\n\n#$\n";
  const std::string tower =
      "#AREA\ntower.are~\nThe Tower~\n{ 5 20} Quel    The Tower~\n4600 4699\n\n#ROOMS\n#4600\nTower Door~\n"
      "A stout door.\n~\n0 AD 0\nD2\n~\n~\n0 -1 4500\nS\n#0\n\n#SPECIALS\nS\n\n#$\n";
  dir.write("area.lst", "quay.are\ntower.are\n$\n");
  dir.write("quay.are", quay);
  dir.write("tower.are", tower);

  pty::session s(pty::options().in(dir.path()));
  ASSERT_TRUE(e2e::start(s, "quay.are", "4500"));
  ASSERT_TRUE(command(s, "north", "You are in zone 46 (tower.are) now."));
  ASSERT_TRUE(command(s, "dig east", "New room 4601"));
  ASSERT_TRUE(quitsaving(s, "tower.are"));
  EXPECT_FALSE(s.contains("quay.are was saved."));

  EXPECT_EQ(dir.read("quay.are"), quay);
  // The door's room written anew (its exits in direction order), the new room after it.
  const std::string joined = e2e::replaced(tower, "0 AD 0\nD2\n", "0 AD 0\nD1\n~\n~\n0 -1 4601\nD2\n");
  EXPECT_EQ(dir.read("tower.are").value_or(""),
            e2e::replaced(joined, "#0\n\n#SPECIALS",
                          "#4601\nAn unfinished room~\n~\n0 AD 0\nD3\n~\n~\n0 -1 4600\nS\n#0\n\n#SPECIALS"));
  EXPECT_EQ(dir.read("tower.bak"), tower);
}

}  // namespace
