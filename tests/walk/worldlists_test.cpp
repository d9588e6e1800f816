// The lists and the map over a world of zone files: zones, find through every zone (those not
// open searched in their bytes), Enter and the map's arrows into another zone. The world is a
// directory wld/ of three small zone files, two with .zon files beside them in zon/ (zone 30
// in tbaMUD's form, 31 in CircleMUD 3.0's, which gives the top alone; 32 has none). Row
// positions are 0-based characters of a list row; screen rows 1-based.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/headless.h"
#include "shell/scenario.h"
#include "walk/maps.h"
#include "walk/session.h"
#include "walk/zonelists.h"
#include "world/world.h"

namespace {

using scenario::record;

//  3000 Gatehouse: north to 3001, south to 3100 (zone 31), east to 3150 (no room anywhere).
//  3001 Courtyard: south to 3000; its description runs over two lines.
//  3100 The Northwest End Of The Concourse: north to 3000, east to 3101; "statue" split by colour codes, an
//       extra "plaque bronze" whose text runs over two lines.
//  3101 Concourse East: west to 3100.
//  3200 Closet (no .zon file): east to 3201, which does not exist.
class worldlists : public scenario::zonedir {
 protected:
  void SetUp() override {
    zonedir::SetUp();
    keys = &console::use_headless();
    tmudenv::x = tmudenv::y = 1;
    std::filesystem::create_directory("wld");
    std::filesystem::create_directory("zon");
    write("wld/30.wld", record(3000, "Gatehouse", "A small gatehouse.\n", "0 0 0 0", 0,
                               {{0, "", 3001}, {1, "", 3150}, {2, "", 3100}}) +
                            record(3001, "Courtyard", "A quiet courtyard\nwith a well.\n", "0 0 0 0", 1,
                                   {{2, "", 3000}}) +
                            "$\n");
    write("wld/31.wld", record(3100, "The Northwest End Of The Concourse", "Pigeons circle the &Ystat&Bue&n.\n",
                               "0", 1, {{0, "", 3000}, {1, "", 3101}}, {{"plaque bronze", "The plaque reads: founded\nin the first year.\n"}}) +
                            record(3101, "Concourse East", "The concourse ends.\n", "0", 1, {{3, "", 3100}}) + "$\n");
    write("wld/32.wld", record(3200, "Closet", "A closet with a small statue.\n", "0", 0, {{1, "", 3201}}) + "$\n");
    write("zon/30.zon", "#30\nBuilder~\nThe Road~\n3000 3099 30 2 d 0 0 0 -1\nS\n$\n");
    write("zon/31.zon", "#31\nThe Concourse Of The Old North Quarter~\n3199 30 2\nS\n$\n");
    world.open("wld");
    ASSERT_EQ(world.zones.size(), 3u);
  }

  int exec(const std::string& line) { return session->mudenv.execcmd(line, *session); }
  void push(const std::vector<std::uint16_t>& codes) {
    for (std::uint16_t k : codes) keys->push(k);
  }
  bool shows(const std::string& text) { return scenario::shows(text); }

  console::headless* keys = nullptr;
  tworld world;
  // Standing in 3000, zone 30 the only zone open.
  std::unique_ptr<tsession> session;
  void stand() { session = std::make_unique<tsession>(world, 0, 0); }
};

TEST_F(worldlists, ZonesListsEveryZoneWithItsNameNumbersRoomsAndChange) {
  stand();
  const std::vector<std::string> expected = {
      "    30  The Road                        30.wld       3000-3099       2",
      "    31  The Concourse Of The Old Nort\xAF  31.wld       3100-3199       2",  // its name cut
      "    32                                  32.wld       3200-3399       1",
  };
  roomlist list = zoneslist(world, session->zone);
  EXPECT_EQ(list.title, "The world's zones: 3, 0 changed");
  EXPECT_EQ(list.header.substr(0, 78),
            " Zone   Name                            File         Numbers     Rooms Changed");
  ASSERT_EQ(list.count, 3);
  for (int i = 0; i < 3; ++i) {
    const listrow row = list.row(i);
    EXPECT_EQ(row.text, expected[static_cast<std::size_t>(i)] + std::string(78 - expected[static_cast<std::size_t>(i)].size(), ' '))
        << i;
    // The current zone's number in light grey, the others' in light magenta.
    EXPECT_EQ(row.colors[5], i == 0 ? '\x07' : '\x0d') << i;
    EXPECT_EQ(row.colors[8], '\x06') << "the name in brown";
  }
  EXPECT_FALSE(world.zones[1].isopen()) << "the list opens no zone";

  // A zone opened but as it was read is not changed; one whose room was renamed is.
  world.openzone(2);
  room_in(world.openzone(1), 1)->roomname = "Concourse West";
  list = zoneslist(world, 1);
  EXPECT_EQ(list.title, "The world's zones: 3, 1 changed");
  EXPECT_EQ(list.row(1).text.substr(71, 7), "changed");
  EXPECT_EQ(list.row(1).colors[71], '\x0c');
  EXPECT_EQ(list.row(2).text.substr(71, 7), "       ");
  EXPECT_EQ(list.row(0).colors[5], '\x0d') << "zone 30 is no longer the current one";
}

// A world of area files: each area named by its header, an area of helps alone without rooms
// (not a file that could not be read), ROM's numbers from its header.
TEST_F(worldlists, ZonesOfAreaFilesAreNamedByTheirHeaders) {
  std::filesystem::create_directory("area");
  write("area/area.lst", "help.are\nquay.are\ntower.are\n$\n");
  write("area/help.are", "#HELPS\n0 QUAY~\nThe quay.\n~\n\n0 $~\n\n#$\n");
  write("area/quay.are", "#AREA\t{ 1 10} Quel    The Quay~\n\n#ROOMS\n#4500\nQuay~\n~\n0 0 1\nS\n#0\n\n#$\n");
  write("area/tower.are", "#AREA\ntower.are~\nThe Tower~\n{ 5 20} Quel    The Tower~\n4600 4699\n\n#ROOMS\n"
                          "#4600\nTower Door~\n~\n0 AD 0\nS\n#0\n\n#$\n");
  tworld areas;
  areas.open("area");
  ASSERT_EQ(areas.zones.size(), 3u);
  const std::vector<std::string> expected = {
      "    -1  (no rooms)                      help.are",
      "    45  { 1 10} Quel    The Quay        quay.are     4500-4599       1",
      "    46  The Tower                       tower.are    4600-4699       1",
  };
  const roomlist list = zoneslist(areas, 1);
  for (int i = 0; i < 3; ++i) {
    const std::string& want = expected[static_cast<std::size_t>(i)];
    EXPECT_EQ(list.row(i).text, want + std::string(78 - want.size(), ' ')) << i;
  }
  EXPECT_EQ(list.row(0).colors[8], '\x07') << "no rooms is no fault: light grey";
}

// Enter in zones, find and the map goes to the room chosen, into its zone when it is another
// zone's (which is then the current zone, and the command screen says so); Esc goes nowhere.
// Each from 3001, in zone 30.
TEST_F(worldlists, EnterGoesIntoTheZoneOfTheRoomChosen) {
  using namespace console::key;
  const struct {
    const char* command;
    std::vector<std::uint16_t> keys;
    int zone;  // where the builder stands afterwards
    std::int32_t vnum;
  } cases[] = {
      {"zones", {down, enter}, 1, 3100},  // a zone's lowest room
      {"zones", {end, enter}, 2, 3200},
      {"zones", {enter}, 0, 3000},
      {"zones", {down, esc}, 0, 3001},
      {"find statue", {enter}, 1, 3100},
      {"find statue", {down, enter}, 2, 3200},
      {"find statue", {esc}, 0, 3001},
      {"map", {down, down, right, enter}, 1, 3101},  // 3000, then across the edge to 3100, then 3101
      {"map", {down, down, esc}, 0, 3001},
      {"map", {down, enter}, 0, 3000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " to " + std::to_string(c.vnum));
    stand();
    session->char_in_room = 1;
    keys = &console::use_headless();
    push(c.keys);
    EXPECT_EQ(exec(c.command), 1);
    EXPECT_EQ(keys->remaining(), 0u);
    EXPECT_EQ(session->zone, c.zone);
    EXPECT_EQ(session->zonenumber, world.zones[static_cast<std::size_t>(c.zone)].zonenumber);
    ASSERT_NE(session->room(), nullptr);
    EXPECT_EQ(session->room()->vnum, c.vnum);
    const std::string zone = std::to_string(c.vnum / 100);
    EXPECT_EQ(shows("You are in zone " + zone + " (" + zone + ".wld) now."), c.zone != 0);
  }
}

// rooms stays with the current zone, its exits as the world has them: 3000's exit south into
// 3100 (within zone 30's table, a room of zone 31) leads into another zone.
TEST_F(worldlists, RoomsListsTheCurrentZoneAlone) {
  stand();
  roomlist list = roomslist(world, session->zone);
  EXPECT_EQ(list.title, "Zone 30: 2 rooms");
  ASSERT_EQ(list.count, 2);
  const listrow gatehouse = list.row(0);
  EXPECT_EQ(gatehouse.text.substr(0, 18), "  3000  Gatehouse ");
  EXPECT_EQ(gatehouse.text.substr(61, 6), "NES---");
  EXPECT_EQ(gatehouse.colors.substr(61, 3), "\x07\x0c\x0d");
  push({console::key::down, console::key::enter});
  exec("zones");
  list = roomslist(world, session->zone);
  EXPECT_EQ(list.title, "Zone 31: 2 rooms");
  EXPECT_EQ(list.row(1).text.substr(0, 20), "  3101  Concourse Ea");
}

TEST_F(worldlists, ZonesWithoutAWorldSaysSo) {
  wld_table wld{};
  wld[0] = std::make_unique<troom>(3000, 30, &wld);
  dynamic_cast<troom&>(*wld[0]).roomdescription_colors = std::string();
  tsession alone(wld, 30, 0);
  alone.mudenv.execcmd("zones", alone);
  EXPECT_TRUE(shows("Zone 30 is read alone: there are no other zones."));
}

// find through every zone, those not open searched where their texts lie in their bytes: the
// same rooms as when every zone is open, and no zone opened by it.
TEST_F(worldlists, FindSearchesEveryZoneAsItsRoomsRead) {
  stand();
  tworld opened;
  opened.open("wld", std::nullopt, true);
  const struct {
    const char* text;
    std::vector<std::int32_t> found;
  } cases[] = {
      {"statue", {3100, 3200}},          // split by colour codes in 3100
      {"founded in the", {3100}},        // an extra's text over a line end
      {"BRONZE", {3100}},                // an extra's keyword, any case
      {"quiet   courtyard with", {3001}},  // the open zone, blanks and a line end as one
      {"concourse", {3100, 3101}},
      {"gatehouse", {3000}},
      {"&ystat", {}},                    // the codes are not the text
      {"dragon", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    for (tworld* w : {&world, &opened}) {
      const roomlist list = findlist(*w, 0, c.text);
      std::vector<std::int32_t> found;
      for (int i = 0; i < list.count; ++i) {
        const listrow row = list.row(i);
        found.push_back(w->zones[static_cast<std::size_t>(row.zone)].base() + row.slot);
      }
      EXPECT_EQ(found, c.found) << (w == &world ? "as read" : "every zone open");
    }
  }
  EXPECT_FALSE(world.zones[1].isopen());
  EXPECT_FALSE(world.zones[2].isopen());
}

TEST_F(worldlists, FindRowsShowTheirZoneAndTheExitsAsTheWorldHasThem) {
  stand();
  const roomlist list = findlist(world, 0, "e");
  ASSERT_EQ(list.count, 5);
  EXPECT_EQ(list.header.substr(0, 75),
            " Room  Zone Name                                Sector       Exits   Check ");
  const struct {
    int row;
    const char* text;
    char zonecolour;
    const char* exitcolours;  // of the six letters
  } cases[] = {
      // 3000: north both ways, east to no room, south into zone 31 (which leads back).
      {0, "  3000   30 Gatehouse                           INSIDE       NES---  broken", '\x07', "\x07\x0c\x0d\x08\x08\x08"},
      // 3100: north into zone 30, east both ways.
      {2, "  3100   31 The Northwest End Of The Concourse  CITY         NE----       ", '\x0d', "\x0d\x07\x08\x08\x08\x08"},
      {4, "  3200   32 Closet                              INSIDE       -E----  broken", '\x0d', "\x08\x0c\x08\x08\x08\x08"},
  };
  for (const auto& c : cases) {
    const listrow row = list.row(c.row);
    EXPECT_EQ(row.text.substr(0, std::string(c.text).size()), c.text) << c.row;
    EXPECT_EQ(row.colors[9], c.zonecolour) << c.row;
    EXPECT_EQ(row.colors.substr(61, 6), c.exitcolours) << c.row;
  }
}

TEST_F(worldlists, FindOfNothingSaysTheWorldHasNone) {
  stand();
  exec("find dragon");
  EXPECT_TRUE(shows("No room of the world holds 'dragon'."));
}

// links in a world: the exits of every zone into the room, then its exits into rooms of other
// zones, named; Enter on any of them goes to its room.
TEST_F(worldlists, LinksLooksInEveryZoneAndLeadsThere) {
  stand();
  const roomlist list = linkslist(world, 0, 0);
  EXPECT_EQ(list.title, "Room 3000: 2 exits lead here, 1 out of the zone");
  const std::vector<std::string> expected = {
      "  3001   30 Courtyard                   its exit south leads here",
      "  3100   31 The Northwest End Of The \xAF  its exit north leads here",
      "  3100   31 The Northwest End Of The \xAF  exit south from here leads there",
  };
  ASSERT_EQ(list.count, static_cast<int>(expected.size()));
  for (int i = 0; i < list.count; ++i) {
    std::string text = list.row(i).text;
    text.erase(text.find_last_not_of(' ') + 1);
    EXPECT_EQ(text, expected[static_cast<std::size_t>(i)]) << i;
  }
  EXPECT_FALSE(world.zones[1].isopen()) << "the list opens no other zone";
  for (const int row : {1, 2}) {
    stand();
    keys = &console::use_headless();
    for (int i = 0; i < row; ++i) keys->push(console::key::down);
    keys->push(console::key::enter);
    exec("links");
    EXPECT_EQ(session->zone, 1) << row;
    ASSERT_NE(session->room(), nullptr);
    EXPECT_EQ(session->room()->vnum, 3100) << row;
  }
}

// The map walks through an exit into a room of another zone: that zone's map, that room in
// its middle.
TEST_F(worldlists, TheMapWalksAcrossTheZonesEdge) {
  stand();
  worldmap map = startmap(world, 0, 0);
  // 3000 in the middle (label at column 28, row 13): its exit south into zone 31 is marked
  // "+" below it, its exit east to a number no zone has a room of "!" after it, though both
  // numbers lie within zone 30's table.
  drawmap(*map.wld, map.number, map.view, &world, map.zone);
  EXPECT_EQ(console::char_at(29, 14), '+');
  EXPECT_EQ(console::row_fg(14)[28], 'D');
  EXPECT_EQ(console::char_at(32, 13), '!');
  EXPECT_EQ(console::row_fg(13)[31], 'C');
  ASSERT_TRUE(mapkey(map, console::key::right));
  EXPECT_EQ(map.view.message, "East: no such room");
  EXPECT_EQ(map.number, 30);
  ASSERT_TRUE(mapkey(map, console::key::down));
  EXPECT_EQ(map.zone, 1);
  EXPECT_EQ(map.number, 31);
  EXPECT_EQ(map.view.current, 0);
  EXPECT_EQ(map.view.message, "");
  drawmap(*map.wld, map.number, map.view, &world, map.zone);
  EXPECT_NE(console::row_text(1).find("Map of zone 31"), std::string::npos);
  ASSERT_TRUE(mapkey(map, console::key::right));  // 3101, within zone 31
  EXPECT_EQ(map.view.current, 1);
  ASSERT_TRUE(mapkey(map, console::key::left));
  ASSERT_TRUE(mapkey(map, console::key::up));  // back into zone 30
  EXPECT_EQ(map.number, 30);
  EXPECT_EQ(map.view.current, 0);

}

}  // namespace
