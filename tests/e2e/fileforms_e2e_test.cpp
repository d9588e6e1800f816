// A zone of a tbaMUD file and an area of a ROM file in a real terminal: their family's names on
// the room display, one room's flags changed in the room editor, and the saved file differing
// from the one read only in that room's flags line. Screen positions are 1-based columns and rows of
// the 80 x 25 terminal.
#include <gtest/gtest.h>

#include <string>

#include "e2e/zonefixture.h"
#include "support/pty.h"

namespace {

// Zone 56 as tbaMUD writes it (six-field flags lines, trigger lines, "$~"), with a second room
// of odd spacing and a text ended on its last line, which must come back as it was.
const std::string ferry =
    "#5600\n"
    "The Ferry Landing~\n"
    "Tarred planks creak underfoot.\n"
    "~\n"
    "56 ad 0 0 0 1\n"
    "D0\n"
    "~\n"
    "ferry~\n"
    "3 -1 5601\n"
    "S\n"
    "T 5600\n"
    "T 5602\n"
    "#5601\n"
    "On the Ferry~\n"
    "The deck rocks gently.~\n"
    "56   0 0 0 0   9  \n"
    "D2\n"
    "~\n"
    "~\n"
    "4 5600   5600\n"
    "S\n"
    "$~\n";

// From the command line, the room editor's flag list: Enter on DARK, where the list opens,
// clears it, then back to the prompt. `lastname` is a flag name of the room's family the
// list shows.
void cleardark(pty::session& s, const char* lastname) {
  ASSERT_TRUE(e2e::type_line(s, "edit"));
  s.send("\r");
  ASSERT_TRUE(e2e::wait_cursor(s, 3, 4));
  for (int i = 0; i < 5; ++i) s.send(pty::keys::down);
  ASSERT_TRUE(e2e::wait_cursor(s, 3, 9));
  s.send("\r");
  ASSERT_TRUE(e2e::wait_cursor(s, 53, 2));
  EXPECT_TRUE(s.wait_for(lastname));
  s.send("\r");
  ASSERT_TRUE(s.wait_gone("■ DARK"));
  s.send(pty::keys::esc);
  ASSERT_TRUE(e2e::wait_cursor(s, 3, 9));
  s.send(pty::keys::esc);
  ASSERT_TRUE(s.wait_gone("Exit room edit"));
  ASSERT_TRUE(e2e::wait_prompt(s));
}

TEST(FileForms, TbamudZoneShowsItsTriggersAndSavesOnlyTheEditedRoomsLines) {
  pty::temp_dir dir;
  dir.write("56.wld", ferry);
  pty::session s(pty::options().in(dir.path()));
  ASSERT_TRUE(e2e::start(s, "56", "5600"));
  EXPECT_TRUE(s.wait_for("The Ferry Landing [5600] [CITY]"));
  EXPECT_TRUE(s.wait_for("[ DARK INDOORS ]"));
  EXPECT_TRUE(s.wait_for("Triggers: [ 5600 5602 ]"));
  EXPECT_TRUE(s.wait_for("[North] On the Ferry [5601] (FERRY) [HIDDEN] Key: [-1]"));

  // The room editor's flag list: Enter on DARK clears it.
  cleardark(s, "WORLDMAP");
  if (::testing::Test::HasFatalFailure()) return;

  // The other room shows tbaMUD's sector name and its hidden door.
  ASSERT_TRUE(e2e::type_line(s, "n"));
  s.send("\r");
  EXPECT_TRUE(s.wait_for("On the Ferry [5601] [UNDERWATER]"));
  EXPECT_TRUE(s.wait_for("[South] The Ferry Landing [5600] () [PICKPROOF HIDDEN] Key: [5600]"));
  ASSERT_TRUE(e2e::wait_prompt(s));
  ASSERT_TRUE(e2e::quit(s, "\r"));

  EXPECT_EQ(dir.read("56.wld"), e2e::replaced(ferry, "56 ad 0 0 0 1", "56 d 0 0 0 1"));
}

// A ROM area: its header, a mobile section before the rooms and a section after them, flags as
// letters, a no-pass door, a heal line.
const std::string tower =
    "#AREA\n"
    "tower.are~\n"
    "The Tower~\n"
    "{ 5 20} Quel    The Tower~\n"
    "4600 4699\n"
    "\n"
    "#MOBILES\n"
    "#4600\n"
    "keeper~\n"
    "the keeper~\n"
    "The keeper trims a wick.\n"
    "~\n"
    "~\n"
    "human~\n"
    "ABT 0 0 0\n"
    "#0\n"
    "\n"
    "#ROOMS\n"
    "#4600\n"
    "The Lamp Room~\n"
    "A great lens turns slowly.\n"
    "~\n"
    "0 AD 0\n"
    "D5\n"
    "~\n"
    "trapdoor~\n"
    "3 4610 4601\n"
    "H 150\n"
    "S\n"
    "#4601\n"
    "The Stair~\n"
    "Worn steps wind down.~\n"
    "0 0 1\n"
    "D4\n"
    "~\n"
    "trapdoor~\n"
    "3 4610 4600\n"
    "S\n"
    "#0\n"
    "\n"
    "#SPECIALS\n"
    "S\n"
    "\n"
    "#$\n";

TEST(FileForms, RomAreaShowsItsNamesAndSavesOnlyTheEditedRoomsLines) {
  pty::temp_dir dir;
  dir.write("tower.are", tower);
  pty::session s(pty::options().in(dir.path()));
  ASSERT_TRUE(e2e::start(s, "tower.are", "4600"));
  EXPECT_TRUE(s.wait_for("The Lamp Room [4600] [INSIDE]"));
  EXPECT_TRUE(s.wait_for("[ DARK INDOORS ]"));
  EXPECT_TRUE(s.wait_for("Kept: [ H 150 ]"));
  EXPECT_TRUE(s.wait_for("[Down ] The Stair [4601] (TRAPDOOR) [NOPASS] Key: [4610]"));

  // The room editor's flag list: ROM's names; Enter on DARK clears it.
  cleardark(s, "NEWBIES_ONLY");
  if (::testing::Test::HasFatalFailure()) return;
  ASSERT_TRUE(e2e::quit(s, "\r"));

  EXPECT_EQ(dir.read("tower.are"), e2e::replaced(tower, "0 AD 0\n", "0 D 0\n"));
  EXPECT_EQ(dir.read("tower.bak"), tower);
}

}  // namespace
