// The zone map in a real terminal: opened from the command screen, walked with the arrow
// keys, left with Enter in the room reached and with Esc where it started; a room dug on the
// way shows on it. Screen positions are 1-based columns and rows of the 80 x 25 terminal; the
// current room's label stands at column 28, row 13.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/zonefixture.h"
#include "support/pty.h"

namespace {

TEST(ZoneMap, WalkTheZoneOnTheMap) {
  pty::temp_dir dir;
  dir.write("30.wld", e2e::zone30);
  pty::session s(pty::options().in(dir.path()));
  ASSERT_TRUE(e2e::start(s, "30", "3000"));

  // The quay in the middle, the net loft north of it, a line both ways between them.
  ASSERT_TRUE(e2e::type_line(s, "map"));
  s.send("\r");
  ASSERT_TRUE(s.wait_for("Map of zone 30"));
  ASSERT_TRUE(e2e::wait_cursor(s, 28, 13));
  EXPECT_TRUE(e2e::row_is(s, 11, e2e::laid_out({{1, "║"}, {28, "001"}, {60, "║"}, {80, "║"}})));
  EXPECT_TRUE(e2e::row_is(s, 12, e2e::laid_out({{1, "║"}, {29, "│"}, {60, "║"}, {80, "║"}})));
  EXPECT_TRUE(e2e::row_is(s, 13, e2e::laid_out({{1, "║"}, {28, "000"}, {60, "║"}, {80, "║"}})));
  EXPECT_EQ(s.bg(28, 13), 7) << "the current room is highlighted";
  EXPECT_EQ(s.bg(28, 11), 0);
  EXPECT_TRUE(e2e::row_is(s, 25, " <F1>: Help" + std::string(55, ' ') + "Quelmar v 0.1 "));

  // Up walks to the loft: the highlight and the panel follow. A wall says so.
  s.send(pty::keys::up);
  ASSERT_TRUE(s.wait_for("Net Loft"));
  EXPECT_TRUE(e2e::wait_cursor(s, 28, 11));
  EXPECT_EQ(s.bg(28, 11), 7);
  EXPECT_EQ(s.bg(28, 13), 0);
  s.send(pty::keys::up);
  ASSERT_TRUE(s.wait_for("No exit north."));

  // Enter: back on the command screen, in the loft.
  s.send("\r");
  ASSERT_TRUE(s.wait_for("Net Loft [3001] [INSIDE]"));
  ASSERT_TRUE(e2e::wait_prompt(s));

  // Dig east from the loft; the map shows the new room, and Esc goes back to the loft with
  // the command screen as it was.
  ASSERT_TRUE(e2e::type_line(s, "dig e"));
  s.send("\r");
  // (The next prompt takes the message's row for itself; look shows what was dug.)
  ASSERT_TRUE(s.wait_idle());
  s.send("look\r");
  ASSERT_TRUE(s.wait_for("[East ] An unfinished room [3006]"));
  ASSERT_TRUE(e2e::wait_prompt(s));
  std::vector<std::string> before;
  for (int r = 1; r <= 23; ++r) before.push_back(s.row(r));
  ASSERT_TRUE(e2e::type_line(s, "map"));
  s.send("\r");
  ASSERT_TRUE(s.wait_for("Map of zone 30"));
  EXPECT_TRUE(e2e::row_is(s, 13, e2e::laid_out({{1, "║"}, {28, "001───006"}, {60, "║"}, {80, "║"}})));
  s.send(pty::keys::right);
  ASSERT_TRUE(s.wait_for("An unfinished room"));
  s.send(pty::keys::esc);
  ASSERT_TRUE(s.wait_gone("Map of zone 30"));
  ASSERT_TRUE(e2e::wait_prompt(s));
  // The screen as it was with the command typed, one row up under the next prompt.
  for (int r = 1; r <= 21; ++r) EXPECT_EQ(s.row(r), before[static_cast<std::size_t>(r)]) << "row " << r;
  EXPECT_EQ(s.row(22), e2e::row80(">map"));
  EXPECT_EQ(s.cursor(), (std::pair{2, 23}));

  ASSERT_TRUE(e2e::quit(s, "n"));
}

}  // namespace
