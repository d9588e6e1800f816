// The zone map: every room placed on a cell of its own, those the grid walk does not reach
// beside it; the SVG well-formed whatever bytes the zone holds, one label per room, each kind
// of exit drawn as its own kind.
#include "export/zonemap.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "export/zonepage.h"
#include "pages.h"

namespace {

using pages::exitspec;
using pages::room;

class zonemap_test : public pages::scratch {
 protected:
  // Reads the world of the scratch directory and returns the zone of file name.
  int open(const std::string& name) {
    world.open(dir.string());
    const int zone = world.zoneoffile(name);
    EXPECT_GE(zone, 0) << name;
    if (zone >= 0) {
      EXPECT_TRUE(world.zones[static_cast<std::size_t>(zone)].read()) << world.zones[static_cast<std::size_t>(zone)].messages;
    }
    return zone;
  }
  tworld world;
};

TEST_F(zonemap_test, EveryRoomHasACellOfItsOwnAndThoseOffTheGridLieBelowIt) {
  const struct {
    const char* name;
    const char* file;
    std::string rooms;
    // Rooms the walk from the lowest room places; none said where the map screen's walk decides
    // alone (a wide zone's numbers past its 200th: here it is enough that none is dropped).
    std::optional<int> gridrooms;
  } cases[] = {
      {"a ring of four", "30.wld",
       room(3000, "A", "a\n", 0, {{1, 3001}, {2, 3003}}) + room(3001, "B", "b\n", 0, {{3, 3000}, {2, 3002}}) +
           room(3002, "C", "c\n", 0, {{0, 3001}, {3, 3003}}) + room(3003, "D", "d\n", 0, {{0, 3000}, {1, 3002}}),
       4},
      {"two rooms claim one cell: the second is laid beside", "30.wld",
       room(3000, "A", "a\n", 0, {{1, 3001}, {0, 3002}}) + room(3001, "B", "b\n", 0) +
           room(3002, "C", "c\n", 0, {{1, 3003}}) + room(3003, "D", "d\n", 0, {{2, 3004}}) + room(3004, "E", "e\n", 0),
       4},
      {"rooms reached only up and down", "30.wld",
       room(3000, "A", "a\n", 0, {{4, 3001}}) + room(3001, "B", "b\n", 0, {{4, 3002}, {5, 3000}}) +
           room(3002, "C", "c\n", 0, {{5, 3001}}),
       1},
      {"rooms without exits", "30.wld",
       room(3000, "A", "a\n", 0) + room(3001, "B", "b\n", 0) + room(3002, "C", "c\n", 0) + room(3003, "D", "d\n", 0) +
           room(3004, "E", "e\n", 0) + room(3005, "F", "f\n", 0) + room(3006, "G", "g\n", 0) +
           room(3007, "H", "h\n", 0) + room(3008, "I", "i\n", 0) + room(3009, "J", "j\n", 0) +
           room(3010, "K", "k\n", 0) + room(3011, "L", "l\n", 0),
       1},
      {"a zone wider than 200 numbers", "54.wld",
       room(5400, "A", "a\n", 0, {{1, 5650}}) + room(5650, "B", "b\n", 0, {{3, 5400}, {1, 5699}}) +
           room(5699, "C", "c\n", 0, {{3, 5650}}),
       std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir);
    pages::writefile(dir / c.file, c.rooms + "$\n");
    world = tworld();
    const int zone = open(c.file);
    if (zone < 0) continue;
    wld_table& wld = world.openzone(zone);
    const zoneplacement placed = placezone(wld, world.zones[static_cast<std::size_t>(zone)].zonenumber);
    EXPECT_EQ(placed.slots.size(), world.roomslots(zone).size());
    if (c.gridrooms) {
      EXPECT_EQ(placed.gridrooms, *c.gridrooms);
    }
    std::set<mappoint> cells;
    int below = 0;
    for (const int slot : placed.slots) {
      ASSERT_TRUE(placed.where[static_cast<std::size_t>(slot)]) << "room in slot " << slot << " dropped";
      const mappoint p = *placed.where[static_cast<std::size_t>(slot)];
      EXPECT_TRUE(cells.insert(p).second) << "two rooms at " << p.x << "," << p.y;
      EXPECT_GE(p.x, 0);
      EXPECT_GE(p.y, 0);
      EXPECT_LT(p.x, placed.width);
      EXPECT_LT(p.y, placed.height);
      if (placed.offgridrow >= 0 && p.y >= placed.offgridrow) ++below;
    }
    EXPECT_EQ(below, static_cast<int>(placed.slots.size()) - placed.gridrooms) << "the rooms off the grid lie below it";
  }
}

// A zone with one exit of each kind, beside a zone it leads into.
class mapkinds : public zonemap_test {
 protected:
  void SetUp() override {
    zonemap_test::SetUp();
    pages::writefile(dir / "30.wld",
                     room(3000, "Gate <&> \"one\"", "a\n", 1, {{1, 3001}, {0, 3003}, {4, 3002}}) +
                         room(3001, "Road \x01\xE9", "b\n", 2, {{3, 3000}, {2, 3100}, {1, 4000}}) +
                         room(3002, "Tower", "c\n", 4) + room(3003, "Yard", "d\n", 3) + "$\n");
    pages::writefile(dir / "31.wld", room(3100, "Field", "e\n", 2, {{0, 3001}}) + "$\n");
    zone = open("30.wld");
  }
  int zone = -1;
};

TEST_F(mapkinds, TheSvgIsWellFormedWithOneLabelForEachRoomAndEachExitAsItsKind) {
  ASSERT_GE(zone, 0);
  const std::string svg = zonemapsvg(world, zone);
  const pages::document doc = pages::parsexml(svg);
  ASSERT_TRUE(doc) << "not well-formed XML:\n" << svg;
  const auto numbers = pages::values(doc.get(), "//s:text[@class='num']", pages::svgns);
  EXPECT_EQ(std::multiset<std::string>(numbers.begin(), numbers.end()),
            (std::multiset<std::string>{"3000", "3001", "3002", "3003"}));
  const auto names = pages::values(doc.get(), "//s:text[@class='name']", pages::svgns);
  EXPECT_EQ(names.size(), 4u);
  EXPECT_NE(std::find(names.begin(), names.end(), "Gate <&> \"one\""), names.end()) << "names are escaped, not cut";
  // Code page 437: 0x01 is a smiling face, 0xE9 a theta.
  EXPECT_NE(std::find(names.begin(), names.end(), "Road \u263A\u0398"), names.end());

  // 3000-3001 both ways is one line; 3000 north to 3003 with no way back is an arrow.
  EXPECT_EQ(pages::values(doc.get(), "//s:g[@class='exits']//s:line[@class='two']", pages::svgns).size(), 1u);
  EXPECT_EQ(pages::values(doc.get(), "//s:g[@class='exits']//s:line[@class='one']", pages::svgns).size(), 1u);
  EXPECT_EQ(pages::values(doc.get(), "//s:g[@class='exits']//s:text[@class='sl']", pages::svgns), std::vector<std::string>{"\u25B23002"});
  EXPECT_EQ(pages::values(doc.get(), "//s:g[@class='exits']//s:text[@class='ol']", pages::svgns), std::vector<std::string>{"\u21923100"});
  EXPECT_EQ(pages::values(doc.get(), "//s:g[@class='exits']//s:text[@class='gl']", pages::svgns), std::vector<std::string>{"\u27154000"});
  // A picture alone links nowhere.
  EXPECT_TRUE(pages::values(doc.get(), "//s:a", pages::svgns).empty());
}

TEST_F(zonemap_test, AZoneAloneTakesANumberOutsideItsTableForAnotherZones) {
  pages::writefile(dir / "30.wld", room(3000, "Landing", "a\n", 1, {{2, 2950}, {1, 3150}}) + "$\n");
  const int zone = open("30.wld");
  ASSERT_GE(zone, 0);
  const pages::document doc = pages::parsexml(zonemapsvg(world, zone));
  ASSERT_TRUE(doc);
  // 2950 lies outside zone 30's table: another zone's room; 3150 inside it, and no room has it.
  EXPECT_EQ(pages::values(doc.get(), "//s:g[@class='exits']//s:text[@class='ol']", pages::svgns),
            std::vector<std::string>{"\u21922950"});
  EXPECT_EQ(pages::values(doc.get(), "//s:g[@class='exits']//s:text[@class='gl']", pages::svgns),
            std::vector<std::string>{"\u27153150"});
  const pages::document page = pages::parsehtml(zonepagehtml(world, zone));
  const auto exits = pages::values(page.get(), "//ul[@class='exits']/li");
  EXPECT_EQ(exits, (std::vector<std::string>{"east to 3150, a room that exists nowhere", "south to 2950, a room of another zone"}));
}

TEST_F(mapkinds, EachSectorOfTheZoneIsInTheLegendWithItsFill) {
  ASSERT_GE(zone, 0);
  const pages::document doc = pages::parsexml(zonemapsvg(world, zone));
  ASSERT_TRUE(doc);
  const auto legend = pages::values(doc.get(), "//s:g[@class='legendbox']/s:text", pages::svgns);
  for (const char* sector : {"CITY", "FIELD", "FOREST", "HILLS"})
    EXPECT_NE(std::find(legend.begin(), legend.end(), sector), legend.end()) << sector;
  EXPECT_EQ(std::find(legend.begin(), legend.end(), "INSIDE"), legend.end()) << "no room of the zone is inside";
  const auto fills = pages::values(doc.get(), "//s:g[@class='room']//s:rect/@fill", pages::svgns);
  EXPECT_EQ(std::set<std::string>(fills.begin(), fills.end()).size(), 4u) << "four sectors, four fills";
}

}  // namespace
