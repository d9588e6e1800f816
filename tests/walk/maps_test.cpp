// The zone map of zone 30: where the walk over north, east, south and west exits places the
// rooms, the map as exact cells and colours, walking on it with the arrow keys, and leaving
// it with Enter or Esc. Rows and columns are 1-based screen positions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "walk/maplayout.h"
#include "walk/maps.h"
#include "walkscreen.h"

namespace {

using walktest::expectrows;
using walktest::row;

enum : int { north, east, south, west, up, down };

std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

class zonemap : public walktest::standingtest {
 protected:

  // 3001 in the middle: north 3002 (both ways), east 3003 (one way), south the missing 3050,
  // west 2950 (another zone), up 3004 (both ways). 3002 has 3005 to the west (both ways) and a
  // window east; 3003's north exit leads to 3002, which the grid puts elsewhere.
  void smallzone() {
    for (int slot = 1; slot <= 5; ++slot) addroom(slot, "Room " + std::to_string(3000 + slot));
    room_at(wld, 1)->roomname = "Market Cross";
    link(1, north, 3002);
    link(2, south, 3001);
    link(1, east, 3003);
    link(1, south, 3050);
    link(1, west, 2950);
    link(1, up, 3004);
    link(4, down, 3001);
    link(2, west, 3005);
    link(5, east, 3002);
    link(2, east, -1);
    link(3, north, 3002);
  }
};

// The current room's name takes the side panel's free rows, broken at blanks, before it is
// cut: with no off-grid list up to row 13, with one three rows; a cut name ends in the mark.
TEST_F(zonemap, LongNameTakesThePanelsFreeRows) {
  const struct {
    const char* name;
    bool offgrid;  // with exits off the grid
    std::vector<std::string> rows;  // from row 3
    int messagerow;
  } cases[] = {
      {"The Northwest End Of The Great Concourse", false, {"The Northwest End", "Of The Great", "Concourse"}, 6},
      {"Short", false, {"Short"}, 4},
      {"The Northwest End Of The Great Concourse Of The Grand Temple Of Midgaard", true,
       {"The Northwest End", "Of The Great", "Concourse Of The\xAF"}, 6},
      {"Antidisestablishmentarianism", false, {"Antidisestablishmen", "tarianism"}, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    console::use_headless();
    for (int slot = 1; slot <= 3; ++slot) addroom(slot, "R");
    room_at(wld, 1)->roomname = c.name;
    link(1, north, 3002);
    if (c.offgrid) link(1, east, 3003);
    if (c.offgrid) link(3, north, 3002);  // 3002 stands north of 3001: off the grid
    mapview view = startmap(wld, zone, 1);
    ASSERT_EQ(view.layout.misfits.empty(), !c.offgrid);
    view.message = "No exit south.";
    drawmap(wld, zone, view);
    for (std::size_t i = 0; i < c.rows.size(); ++i)
      EXPECT_EQ(console::row_text(3 + static_cast<int>(i)).substr(60, 19), c.rows[i] + blanks(19 - static_cast<int>(c.rows[i].size())))
          << "row " << 3 + i;
    EXPECT_EQ(console::row_text(c.messagerow).substr(60, 14), "No exit south.");
    if (c.offgrid) EXPECT_EQ(console::row_text(c.messagerow + 2).substr(60, 13), "Off the grid:");
  }
}

// More exits off the grid than the panel's rows: the last row says how many more, and Tab
// pages through them, after the last page the first again.
TEST_F(zonemap, OffGridListPagesWithTab) {
  for (int slot = 1; slot <= 12; ++slot) addroom(slot, "R");
  link(1, north, 3002);
  link(1, east, 3003);
  for (int slot = 3; slot <= 12; ++slot) {
    if (slot < 12) link(slot, east, 3000 + slot + 1);
    link(slot, north, 3002);  // 3002 stands north of 3001: each of these leads off the grid
  }
  mapview view = startmap(wld, zone, 1);
  const auto& misfits = view.layout.misfits;
  ASSERT_EQ(misfits.size(), 10u);
  auto fit = [](std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
  };
  auto line = [&](std::size_t i) {
    return fit(std::to_string(3000 + misfits[i].target) + " north of " + std::to_string(3000 + misfits[i].slot), 19);
  };
  drawmap(wld, zone, view);
  EXPECT_EQ(console::row_text(7).substr(60, 19), line(0));
  EXPECT_EQ(console::row_text(13).substr(60, 19), line(6));
  EXPECT_EQ(console::row_text(14).substr(60, 19), fit("and 3 more: Tab", 19));

  EXPECT_TRUE(mapkey(wld, zone, view, console::key::tab));
  EXPECT_EQ(view.current, 1) << "Tab walks nowhere";
  drawmap(wld, zone, view);
  for (int i = 7; i <= 9; ++i) EXPECT_EQ(console::row_text(i).substr(60, 19), line(static_cast<std::size_t>(i)));
  for (int i = 10; i <= 13; ++i) EXPECT_EQ(console::row_text(i).substr(60, 19), blanks(19)) << "row " << i;
  EXPECT_EQ(console::row_text(14).substr(60, 19), fit("Tab: from the top", 19));

  EXPECT_TRUE(mapkey(wld, zone, view, console::key::tab));
  drawmap(wld, zone, view);
  EXPECT_EQ(console::row_text(7).substr(60, 19), line(0)) << "after the last page, the first";
}

TEST_F(zonemap, TheWalkPlacesRoomsAndKeepsTheExitsThatDisagree) {
  smallzone();
  const maplayout layout = layoutmap(wld, zone, 1);
  const struct {
    int slot;
    bool placed;
    mappoint where;
  } cases[] = {{1, true, {0, 0}}, {2, true, {0, -1}}, {3, true, {1, 0}}, {5, true, {-1, -1}}, {4, false, {}}};
  for (const auto& c : cases) {
    ASSERT_EQ(layout.where[c.slot].has_value(), c.placed) << c.slot;
    if (c.placed) {
      EXPECT_EQ(*layout.where[c.slot], c.where) << c.slot;
    }
  }
  EXPECT_EQ(layout.misfits, (std::vector<mapmisfit>{{3, north, 2}}));
  EXPECT_EQ(layout.occupant({0, -1}), 2);
  EXPECT_EQ(layout.occupant({1, 1}), -1);
}

TEST_F(zonemap, ARoomWhoseCellIsTakenStaysOffTheGrid) {
  // 3000 north 3001, east 3002; 3001 east 3004 takes (1, -1) first (3001 is walked before
  // 3002); 3002 north 3003 wants it too.
  for (int slot = 0; slot <= 4; ++slot) addroom(slot, "R");
  link(0, north, 3001);
  link(0, east, 3002);
  link(2, north, 3003);
  link(1, east, 3004);
  link(4, west, 3001);
  const maplayout layout = layoutmap(wld, zone, 0);
  EXPECT_EQ(*layout.where[4], (mappoint{1, -1}));
  EXPECT_FALSE(layout.where[3].has_value());
  EXPECT_EQ(layout.misfits, (std::vector<mapmisfit>{{2, north, 3}}));
  EXPECT_TRUE(layoutmap(wld, zone, 7).at.empty()) << "no room in the start slot";
}

TEST_F(zonemap, DrawsRoomsConnectionsMarksAndThePanel) {
  smallzone();
  drawmap(wld, zone, startmap(wld, zone, 1));
  EXPECT_EQ(console::row_text(1), "\xC9\xCD Map of zone 30 " + std::string(41, '\xCD') + "\xCB" +
                                      std::string(19, '\xCD') + "\xBB");
  const std::string side = "\xBA" + blanks(19) + "\xBA";
  expectrows(11, {
      row({{"\xBA" + blanks(20), 7}, {"005\xC4\xC4\xC4" "002 ", 7}, {"\xFA", 8},
           {blanks(27) + side, 7}}),
      row({{"\xBA" + blanks(27), 7}, {"\xB3", 7}, {blanks(5), 7}, {"*", 15}, {blanks(24) + side, 7}}),
      row({{"\xBA" + blanks(25), 7}, {"+", 13}, {"001", 0}, {"\x18", 11}, {"\xC4\x10", 14}, {"003", 7},
           {blanks(23) + side, 7}}),
      row({{"\xBA" + blanks(27), 7}, {"!", 12}, {blanks(30) + side, 7}}),
  });
  EXPECT_EQ(console::row_bg(13), std::string(27, '0') + "777" + std::string(50, '0'));
  EXPECT_EQ(console::wherex(), 28) << "the cursor stands on the current room";
  EXPECT_EQ(console::wherey(), 13);
  expectrows(2, {
      row({{"\xBA" + blanks(58) + "\xBA", 7}, {"3001" + blanks(15), 15}, {"\xBA", 7}}),
      row({{"\xBA" + blanks(58) + "\xBA", 7}, {"Market Cross" + blanks(7), 6}, {"\xBA", 7}}),
  });
  EXPECT_EQ(console::row_text(6).substr(60, 13), "Off the grid:");
  EXPECT_EQ(console::row_text(7).substr(60, 19), "3002 north of 3003 ");
  EXPECT_EQ(console::row_text(16).substr(60, 12), "\xC4\xC4 both ways");
  EXPECT_EQ(console::row_text(17).substr(60, 10), "\xC4\x10 one way");
  EXPECT_EQ(console::row_fg(17).substr(60, 2), "EE");
  EXPECT_EQ(console::row_text(22).substr(60, 11), "\x18\x19 up, down");
  // The keys stand left and right of the inner line, which still meets the bottom border.
  const std::string legend = "<\x18\x19\x1A\x1B> walk \xCD <PgUp PgDn> up, down \xCD <Enter> stay";
  EXPECT_EQ(console::row_text(23), "\xC8\xCD" + legend + std::string(57 - legend.size(), '\xCD') + "\xCA\xCD" +
                                       "<Esc> back" + std::string(8, '\xCD') + "\xBC");
}

// Arrows point the way an exit leads where nothing leads back; a way back in another
// direction keeps the arrow but not its yellow.
TEST_F(zonemap, OneWayConnectionsAreArrows) {
  for (int slot = 0; slot <= 4; ++slot) addroom(slot, "R");
  link(0, north, 3001);  // 3001 is north of 3000, and leads nowhere back
  link(0, west, 3002);   // 3002 is west of 3000 and leads back only up
  link(2, up, 3000);
  drawmap(wld, zone, startmap(wld, zone, 0));
  EXPECT_EQ(console::text_at(29, 12, 1), "\x1E");  // north of 3000, pointing north
  EXPECT_EQ(console::attr_at(29, 12), 14);
  EXPECT_EQ(console::text_at(25, 13, 3), "\x18\x11\xC4");  // 3002's up mark, then west, pointing west
  EXPECT_EQ(console::attr_at(26, 13), 7);
  EXPECT_EQ(console::text_at(29, 14, 1), " ");
  link(1, south, 3000);
  room_at(wld, 0)->dirfield[north].reset();
  drawmap(wld, zone, startmap(wld, zone, 1));
  EXPECT_EQ(console::text_at(29, 14, 1), "\x1F") << "3001 leads south to 3000 only";
}

TEST_F(zonemap, ArrowsWalkAlongExitsAndSayWhyNot) {
  smallzone();
  const struct {
    std::vector<std::uint16_t> keys;
    int current;
    const char* message;
  } cases[] = {
      {{console::key::up}, 2, ""},
      {{console::key::right}, 3, ""},
      {{console::key::up, console::key::left}, 5, ""},
      {{console::key::up, console::key::down}, 1, ""},
      {{console::key::down}, 1, "South: no such room"},
      {{console::key::left}, 1, "West: another zone"},
      {{console::key::up, console::key::right}, 2, "East is a window."},
      {{console::key::up, console::key::up}, 2, "No exit north."},
      {{console::key::pgdn}, 1, "No exit down."},
      {{console::key::down, console::key::up}, 2, ""},  // a move clears the message
      {{console::key::right, console::key::up}, 2, ""},  // a misfit exit is walked too
      {{console::key::f1, console::key::tab}, 1, ""},
  };
  for (const auto& c : cases) {
    mapview view = startmap(wld, zone, 1);
    for (std::uint16_t k : c.keys) EXPECT_TRUE(mapkey(wld, zone, view, k));
    EXPECT_EQ(view.current, c.current) << c.keys.size() << " keys";
    EXPECT_EQ(view.message, c.message) << c.current;
  }
  mapview view = startmap(wld, zone, 1);
  EXPECT_FALSE(mapkey(wld, zone, view, console::key::enter));
  EXPECT_FALSE(mapkey(wld, zone, view, console::key::esc));
}

TEST_F(zonemap, UpAndDownLayTheMapOutAgainFromTheRoomReached) {
  smallzone();
  mapview view = startmap(wld, zone, 1);
  ASSERT_TRUE(mapkey(wld, zone, view, console::key::pgup));
  EXPECT_EQ(view.current, 4);
  EXPECT_EQ(*view.layout.where[4], (mappoint{0, 0}));
  EXPECT_FALSE(view.layout.where[1].has_value());
  drawmap(wld, zone, view);
  EXPECT_EQ(console::text_at(28, 13, 4), "004\x19");
  ASSERT_TRUE(mapkey(wld, zone, view, console::key::pgdn));
  EXPECT_EQ(view.current, 1);
  EXPECT_TRUE(view.layout.where[2].has_value());
}

TEST_F(zonemap, EnterStaysInTheRoomReachedAndEscGoesBack) {
  smallzone();
  console::cputs(">");
  env.savepos();
  console::cputs("map");
  const auto before = console::model().cells;
  keys->push({console::key::up, console::key::left, console::key::esc});
  EXPECT_EQ(exec("map"), 1);
  EXPECT_EQ(console::model().cells, before);
  EXPECT_EQ(session.char_in_room, 1);

  keys->push({console::key::up, console::key::left, console::key::enter});
  EXPECT_EQ(exec("m"), 1);
  EXPECT_EQ(session.char_in_room, 5);
  EXPECT_EQ(console::row_text(2).substr(0, 16), "Room 3005 [3005]");
  EXPECT_EQ(keys->remaining(), 0u);
}

// 200 rooms in 20 columns of 10, joined both ways to each neighbour: walking to the far
// corner keeps the current room inside the grid's view, with a room on each side of it.
TEST_F(zonemap, ABigZoneScrollsWithTheCurrentRoom) {
  for (int slot = 0; slot < worldsize; ++slot) addroom(slot, "Room");
  for (int slot = 0; slot < worldsize; ++slot) {
    const int x = slot % 20, y = slot / 20;
    if (y > 0) link(slot, north, 3000 + slot - 20);
    if (x < 19) link(slot, east, 3000 + slot + 1);
    if (y < 9) link(slot, south, 3000 + slot + 20);
    if (x > 0) link(slot, west, 3000 + slot - 1);
  }
  mapview view = startmap(wld, zone, 0);
  EXPECT_TRUE(view.layout.misfits.empty());
  EXPECT_EQ(view.layout.at.size(), 200u);
  std::vector<std::uint16_t> walk(19, console::key::right);
  walk.insert(walk.end(), 9, console::key::down);
  for (std::uint16_t k : walk) {
    ASSERT_TRUE(mapkey(wld, zone, view, k));
    drawmap(wld, zone, view);
    const int col = console::wherex(), rowno = console::wherey();
    EXPECT_GE(col, maplayoutscreen::labelcol(1));
    EXPECT_LE(col, maplayoutscreen::labelcol(maplayoutscreen::cellcols - 2));
    EXPECT_GE(rowno, maplayoutscreen::labelrow(1));
    EXPECT_LE(rowno, maplayoutscreen::labelrow(maplayoutscreen::cellrows - 2));
    const std::string label = std::to_string(room_at(wld, view.current)->vnum % 1000);
    EXPECT_EQ(console::text_at(col, rowno, 3), std::string(3 - label.size(), '0') + label);
    EXPECT_EQ(console::attr_at(col, rowno), 0x70);
  }
  EXPECT_EQ(view.current, 199);
}

}  // namespace
