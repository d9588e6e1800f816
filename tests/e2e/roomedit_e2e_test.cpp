// The room editor's exits and extra descriptions editors in a real terminal: an exit with a
// link, a door with keywords and a key, and a description; an extra description with its
// keywords and text; both shown and usable on the command screen at once and written to
// the zone file on quit. Screen positions are 1-based columns and rows of the 80 x 25
// terminal.
#include <gtest/gtest.h>

#include <string>

#include "e2e/zonefixture.h"
#include "support/pty.h"

namespace {

std::string down(int n) {
  std::string k;
  for (int i = 0; i < n; ++i) k += pty::keys::down;
  return k;
}

// A row of the room editor: the frame, a main-menu label, and the exits table's cells at
// columns 53 (direction), 61 (link), 67 (door) and 71 (key).
std::string exits_row(const std::string& label, const std::string& dir, const std::string& link,
                      const std::string& door, const std::string& key) {
  return e2e::laid_out({{1, "║"}, {3, label}, {50, "║"}, {53, dir}, {61, link}, {67, door}, {71, key}, {80, "║"}});
}

TEST(RoomEditor, ExitWithADoorAndAnExtraDescriptionAreSaved) {
  pty::temp_dir dir;
  dir.write("30.wld", e2e::zone30);
  pty::session s(pty::options().in(dir.path()));
  ASSERT_TRUE(e2e::start(s, "30", "3002"));
  ASSERT_TRUE(e2e::type_line(s, "edit"));
  using pty::keys::esc, pty::keys::right;
  ASSERT_TRUE(e2e::play(s, {
      {"\r", 3, 4},
      // "Exits": the table opens on North's direction cell.
      {down(3), 3, 7}, {"\r", 53, 4},
      // East, link column: Enter makes the exit and asks for the link.
      {down(1) + e2e::keys(right), 61, 5}, {"\r", 3, 14}, {"3001", 7, 14}, {"\r", 61, 5},
      // Door column: Enter makes it a door (ND) and asks for its keywords.
      {right, 67, 5}, {"\r", 18, 14}, {"door oak", 26, 14}, {"\r", 67, 5},
      // Key column: a key number beyond 16 bits is kept as typed.
      {right, 71, 5}, {"\r", 3, 14}, {"40000", 8, 14}, {"\r", 71, 5},
      // Right from the key column comes back to the direction: Enter edits the description.
      {right, 53, 5}, {"\r", 1, 16}, {"A stout oak door.", 18, 16}, {esc, 53, 5},
  }));
  EXPECT_TRUE(e2e::row_is(s, 4, exits_row("Room number", "  North", "--", "--", "--")));
  EXPECT_TRUE(e2e::row_is(s, 5, exits_row("Room name", "■ East", "3001", "ND", "40000")));
  EXPECT_TRUE(e2e::row_is(s, 14, "║ " + std::string(77, ' ') + "║"));  // the direction cell has no value
  EXPECT_TRUE(e2e::row_is(s, 16, "A stout oak door."));

  // Back to the menu, then "Extra descriptions": Enter on the empty slot 0 asks for its
  // keywords, then opens the description editor.
  ASSERT_TRUE(e2e::play(s, {
      {esc, 3, 7}, {down(3), 3, 10}, {"\r", 53, 2},
      {"\r", 3, 14}, {"sign plank", 13, 14}, {"\r", 1, 16},
      {"Keep out!", 10, 16}, {esc, 53, 2},
  }));
  std::string rule;
  for (int i = 0; i < 48; ++i) rule += "─";
  EXPECT_TRUE(e2e::row_is(s, 2, e2e::laid_out({{1, "║"}, {3, "Room number: 3002"}, {28, "Zone number: 30"}, {50, "║"},
                                                {53, "■ Extra #0 (sign)"}, {80, "║"}})));
  EXPECT_TRUE(e2e::row_is(s, 3, e2e::laid_out({{1, "║"}, {2, rule}, {50, "║"}, {53, "  Extra #1"}, {80, "║"}})));
  EXPECT_TRUE(e2e::row_is(s, 14, "║ sign plank" + std::string(67, ' ') + "║"));

  // Leaving: the command screen shows the room with both, and they work at once.
  ASSERT_TRUE(e2e::play(s, {{esc, 3, 10}}));
  s.send(pty::keys::esc);
  ASSERT_TRUE(s.wait_gone("Exit room edit"));
  ASSERT_TRUE(e2e::wait_prompt(s));
  EXPECT_TRUE(e2e::row_is(s, 12, "Extras: [ (SIGN PLANK) ]"));
  EXPECT_TRUE(e2e::row_is(s, 14, "[East ] Net Loft [3001] (DOOR OAK) [NORMAL] Key: [40000]"));

  struct look_case {
    std::string command, shows;
  };
  const look_case looks[] = {
      {"look e", "A stout oak door."},
      {"look sig", "Keep out!"},
      {"e", "Net Loft [3001] [INSIDE]"},
  };
  for (const look_case& c : looks) {
    ASSERT_TRUE(e2e::type_line(s, c.command));
    s.send("\r");
    // The command screen may scroll: the command's row, and what it shows on the next row.
    const std::string command_row = e2e::row80(">" + c.command), shown_row = e2e::row80(c.shows);
    const auto shown = [&] {
      for (int r = 1; r < 23; ++r)
        if (s.row(r) == command_row && s.row(r + 1) == shown_row) return true;
      return false;
    };
    ASSERT_TRUE(s.wait_until(shown, c.shows)) << c.command << "\n" << s.dump();
    ASSERT_TRUE(e2e::wait_prompt(s)) << c.command;
  }

  ASSERT_TRUE(e2e::quit(s, "\r"));
  const std::string expected = e2e::replaced(e2e::zone30,
                                             "Half-built barrels stand in rows.\n"
                                             "~\n"
                                             "30 0 0\n"
                                             "S\n",
                                             "Half-built barrels stand in rows.\n"
                                             "~\n"
                                             "30 0 0\n"
                                             "D1\n"
                                             "A stout oak door.\n"
                                             "~\n"
                                             "door oak~\n"
                                             "1 40000 3001\n"
                                             "E\n"
                                             "sign plank~\n"
                                             "Keep out!\n"
                                             "~\n"
                                             "S\n");
  EXPECT_EQ(dir.read("30.wld"), expected);
}

}  // namespace
