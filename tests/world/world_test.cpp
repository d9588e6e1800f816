// A world of zone files: which files make it, the numbers each zone owns (from its .zon file
// in tbaMUD's, CircleMUD 3.1's or CircleMUD 3.0's form, or from its rooms and its
// neighbours'), reading them all with each file's messages kept apart, and the lookups across
// zones: the room of a number, the zone that owns it, what an exit leads to, the exits that
// lead to a room.
#include "world/world.h"

#include <filesystem>
#include <fstream>

#include "core/log.h"
#include "world/worldtest.h"
#include "world/zonecheck.h"
#include "world/zoninfo.h"
#include "support/worldgen.h"

namespace {

namespace fs = std::filesystem;

// One room record; exits as (direction, target).
std::string room(std::int32_t vnum, std::vector<std::pair<int, std::int32_t>> exits = {}) {
  std::string text = "#" + std::to_string(vnum) + "\nRoom " + std::to_string(vnum) + "~\nA room.\n~\n" +
                     std::to_string(vnum / 100) + " 0 0\n";
  for (const auto& [direction, target] : exits)
    text += "D" + std::to_string(direction) + "\n~\n~\n0 0 " + std::to_string(target) + "\n";
  return text + "S\n";
}

const std::string tbamudzon30 = "#30\nAyla~\nNorthern Midgaard~\n3000 3099 30 2 d 0 0 0 1 20\nS\n$\n";
const std::string circle30zon31 = "#31\nSouthern Midgaard~\n3199 15 2\n*\nS\n$\n";

class worldfiles : public worldtest {
 protected:
  void SetUp() override {
    worldtest::SetUp();
    fs::create_directories(dir.root() / "wld");
    fs::create_directories(dir.root() / "zon");
  }
  std::string wld() const { return dir.path("wld"); }
  void put(const std::string& name, const std::string& text) const { dir.write(name, text); }
  // The world of wld/, its zones not open (allopen: every zone open).
  tworld open(bool allopen = false) {
    tworld world;
    world.open(wld(), std::nullopt, allopen);
    return world;
  }
  // The zone of the world with that file name.
  static const tzone& zone(const tworld& world, const std::string& filename) {
    return world.zones.at(static_cast<std::size_t>(world.zoneoffile(filename)));
  }

  // Zones 30 (tbaMUD .zon, 3000-3099) and 31 (CircleMUD 3.0 .zon, top 3199), 35 and 36 without
  // .zon files, in the index's order.
  void smallworld() const {
    put("wld/index", "30.wld\n31.wld\n35.wld\n36.wld\n$\n99.wld\n");
    put("zon/30.zon", tbamudzon30);
    put("zon/31.zon", circle30zon31);
    put("wld/30.wld", room(3000, {{1, 3001}, {4, 3099}, {5, -1}}) +
                          room(3001, {{3, 3000}, {0, 3100}, {2, 3150}}) + "$\n");
    put("wld/31.wld", room(3100, {{2, 3001}}) + room(3101, {{1, 3500}}) + "$\n");
    put("wld/35.wld", room(3500) + room(3501) + "$\n");
    put("wld/36.wld", room(3650, {{0, 9999}}) + "$\n");
  }

  scratchdir dir;
};

TEST(zoninfo, theformsofthefirstlines) {
  const struct {
    const char* name;
    std::string text;
    std::int32_t number, bottom, top;
    std::string zonename;
  } cases[] = {
      {"tbaMUD: builders, name, bottom and top", tbamudzon30, 30, 3000, 3099, "Northern Midgaard"},
      {"CircleMUD 3.1: name, bottom and top", "#30\nNorthern Midgaard~\n3000 3099 15 2\nS\n$\n", 30, 3000, 3099,
       "Northern Midgaard"},
      {"CircleMUD 3.0: name and top", circle30zon31, 31, -1, 3199, "Southern Midgaard"},
      {"comment and blank lines passed over, CR LF", "* made by hand\r\n#54\r\n\r\nNew Thalos~\r\n*\r\n5699 30 2\r\nS\r\n",
       54, -1, 5699, "New Thalos"},
      {"a zone of one number", "#7\nB~\nTiny~\n700 700 0 0\nS\n", 7, 700, 700, "Tiny"},
  };
  for (const auto& c : cases) {
    std::string why;
    const std::optional<zoninfo> zone = readzoninfo(c.text, &why);
    ASSERT_TRUE(zone) << c.name << ": " << why;
    EXPECT_EQ(zone->number, c.number) << c.name;
    EXPECT_EQ(zone->bottom, c.bottom) << c.name;
    EXPECT_EQ(zone->top, c.top) << c.name;
    EXPECT_EQ(zone->name, c.zonename) << c.name;
  }
}

TEST(zoninfo, firstlinesthatgivenonumbers) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "it does not begin with the zone's number (#30)"},
      {"30\nName~\n3000 3099 30 2\n", "it does not begin with the zone's number (#30)"},
      {"#30\nName~\nM 0 3001 1 3001\nS\n", "no line of its room numbers follows the zone's name"},
      {"#30\nName~\n3099 30\nS\n", "no line of its room numbers follows the zone's name"},
      {"#30\nB~\nName~\n3100 3099 30 2\n", "its bottom 3100 is above its top 3099"},
      {"#30\nName~\n70000 30 2\n", "its room numbers are not between 0 and 65534"},
      {"#30\nB~\nName~\n-5 3099 30 2\n", "its room numbers are not between 0 and 65534"},
  };
  for (const auto& [text, reason] : cases) {
    std::string why;
    EXPECT_FALSE(readzoninfo(text, &why)) << text;
    EXPECT_EQ(why, reason) << text;
  }
}

TEST_F(worldfiles, theindexnamesthezonefileselseeverynumberedone) {
  put("wld/31.wld", "$\n");
  put("wld/120.wld", "$\n");
  put("wld/30.wld", "$\n");
  put("wld/notes.wld", "$\n");
  put("wld/30.bak", "$\n");
  EXPECT_EQ(tworld::zonefiles(wld()), (std::vector<std::string>{wld() + "/30.wld", wld() + "/31.wld", wld() + "/120.wld"}));
  // The index's order, up to its "$".
  put("wld/index", "31.wld\n  notes.wld 30.wld\n$\n120.wld\n");
  EXPECT_EQ(tworld::zonefiles(wld()),
            (std::vector<std::string>{wld() + "/31.wld", wld() + "/notes.wld", wld() + "/30.wld"}));
}

TEST_F(worldfiles, eachzoneownsthenumbersitszonfileorneighboursgive) {
  smallworld();
  tworld world = open();
  // 99.wld stands after the index's "$".
  ASSERT_EQ(world.zones.size(), 4u);
  const struct {
    const char* file;
    std::int32_t bottom, top;
    int firstslot, lastslot;
  } cases[] = {
      {"30.wld", 3000, 3099, 0, 99},   // its .zon file, tbaMUD's form
      {"31.wld", 3100, 3199, 0, 99},   // the top alone: after zone 30's top
      {"35.wld", 3500, 3649, 0, 149},  // below 36.wld's lowest room
      {"36.wld", 3650, 3799, 50, 199}, // after 35's numbers, its 200 to the end
  };
  for (const auto& c : cases) {
    const tzone& z = zone(world, c.file);
    ASSERT_TRUE(z.read()) << c.file << ": " << z.messages;
    EXPECT_EQ(z.bottom, c.bottom) << c.file;
    EXPECT_EQ(z.top, c.top) << c.file;
    const wld_table& items = world.openzone(world.zoneoffile(c.file));
    EXPECT_EQ(items.firstslot, c.firstslot) << c.file;
    EXPECT_EQ(items.lastslot, c.lastslot) << c.file;
  }
  EXPECT_EQ(zone(world, "30.wld").zonpath, "../zon/30.zon");
  EXPECT_EQ(zone(world, "30.wld").zon->name, "Northern Midgaard");
  EXPECT_EQ(zone(world, "35.wld").zonpath, "");
}

TEST_F(worldfiles, azonfilebesidethezonefileservestoo) {
  put("wld/30.wld", room(3000) + "$\n");
  put("wld/30.zon", "#30\nMidgaard~\n3000 3049 15 2\nS\n");
  const tworld world = open();
  EXPECT_EQ(zone(world, "30.wld").zonpath, "30.zon");
  EXPECT_EQ(zone(world, "30.wld").top, 3049);
  // ../zon/30.zon comes first when there is one.
  put("zon/30.zon", tbamudzon30);
  EXPECT_EQ(zone(open(), "30.wld").top, 3099);
}

TEST_F(worldfiles, whatanumberbelongsto) {
  smallworld();
  tworld world = open();
  const int z30 = world.zoneoffile("30.wld"), z31 = world.zoneoffile("31.wld"), z35 = world.zoneoffile("35.wld"),
            z36 = world.zoneoffile("36.wld");
  const std::pair<std::int32_t, int> owners[] = {{3000, z30}, {3099, z30}, {3100, z31}, {3199, z31}, {3649, z35},
                                                 {3650, z36}, {3799, z36}, {3200, -1}, {2999, -1}, {65535, -1},
                                                 {-1, -1}};
  for (const auto& [vnum, owner] : owners) EXPECT_EQ(world.owner(vnum), owner) << vnum;
  EXPECT_EQ(world.ownermessage(3100), "Room 3100 belongs to zone 31 (31.wld).");
  EXPECT_EQ(world.ownermessage(3200), "");

  // The room of a number anywhere.
  const std::pair<std::int32_t, int> rooms[] = {{3001, z30}, {3100, z31}, {3650, z36}, {3150, -1}, {3099, -1}};
  for (const auto& [vnum, zone] : rooms) {
    const worldroom found = world.room(vnum);
    EXPECT_EQ(found.zone, zone) << vnum;
    if (found) EXPECT_EQ(found.vnum, vnum);
    if (found) EXPECT_EQ(found.room, nullptr) << vnum << ": a zone not open has no records";
  }
  EXPECT_EQ(world.roomname(world.room(3100)), "Room 3100");
  // Once its zone is open, the room itself.
  world.openzone(z31);
  ASSERT_NE(world.room(3100).room, nullptr);
  EXPECT_EQ(world.room(3100).room->vnum, 3100);
  EXPECT_EQ(world.room(3100).slot, 0);
  EXPECT_EQ(world.roomname(world.room(3100)), "Room 3100");
  // A zone may take only its own numbers.
  wld_table& items30 = world.openzone(z30);
  EXPECT_EQ(roomslot(items30, 3050, 30), 50);
  EXPECT_EQ(roomslot(items30, 3100, 30), -1);
  EXPECT_EQ(roomslot(world.openzone(z36), 3620, 36), -1);
}

TEST_F(worldfiles, afullzonehasnofreenumber) {
  // 19.wld holds a room of every number its .zon file gives: digging on takes none of zone 20's.
  std::string full;
  for (int v = 1900; v <= 1999; ++v) full += room(v);
  put("wld/19.wld", full + "$\n");
  put("wld/20.wld", room(2000) + "$\n");
  put("zon/19.zon", "#19\nB~\nNineteen~\n1900 1999 30 2\nS\n");
  put("zon/20.zon", "#20\nB~\nTwenty~\n2000 2099 30 2\nS\n");
  tworld world = open();
  EXPECT_EQ(lowestfreeslot(world.openzone(world.zoneoffile("19.wld")), 19), -1);
  EXPECT_EQ(world.ownermessage(2000), "Room 2000 belongs to zone 20 (20.wld).");
  // Read alone, the same file takes 2000 as its 200 numbers allow.
  twldfile alone(dir.path("wld/19.wld"));
  alone.loadtext(alone.readtext());
  EXPECT_EQ(lowestfreeslot(alone.items, 19), 100);
}

TEST_F(worldfiles, whatexitsleadtoacrosszones) {
  smallworld();
  // The same whether the zones are open or not.
  for (const bool allopen : {false, true}) {
  tworld world = open(allopen);
  const int z30 = world.zoneoffile("30.wld"), z31 = world.zoneoffile("31.wld"), z36 = world.zoneoffile("36.wld");
  const struct {
    int zone, slot, direction;
    exitkind kind;
  } cases[] = {
      {z30, 0, 1, exitkind::twoway},     // 3000 east to 3001, which leads back
      {z30, 0, 4, exitkind::missing},    // 3000 up to 3099: a number of its own, no room
      {z30, 0, 5, exitkind::window},     // 3000 down: nowhere
      {z30, 0, 0, exitkind::none},
      {z30, 1, 0, exitkind::otherzone},  // 3001 north to 3100 in 31.wld
      {z30, 1, 2, exitkind::missing},    // 3001 south to 3150: no file has it
      {z31, 1, 1, exitkind::otherzone},  // 3101 east to 3500, one way into 35.wld
      {z36, 50, 0, exitkind::missing},   // 3650 north to 9999
  };
  for (const auto& c : cases)
    EXPECT_EQ(world.classifyexit(c.zone, c.slot, c.direction), c.kind)
        << allopen << ": " << c.zone << " " << c.slot << " " << c.direction;
  const worldroom north = world.exittarget(z30, 1, 0);
  EXPECT_EQ(north.zone, z31);
  EXPECT_EQ(north.vnum, 3100);
  EXPECT_EQ(north.slot, 0);
  EXPECT_FALSE(world.exittarget(z30, 1, 2));
  }
}

TEST_F(worldfiles, azonealoneknowsonlyitsownnumbers) {
  // As a zone was checked before it had a world: an exit out of its numbers may lead anywhere.
  put("wld/30.wld", room(3000, {{0, 3100}, {1, 5000}}) + "$\n");
  tworld world = open();
  EXPECT_EQ(world.classifyexit(0, 0, 0), exitkind::missing);
  EXPECT_EQ(world.classifyexit(0, 0, 1), exitkind::otherzone);
  EXPECT_EQ(world.zones[0].bottom, 3000);
  EXPECT_EQ(world.zones[0].top, 3199);
  // With another zone beside it, a number no file has a room of leads nowhere.
  put("wld/31.wld", room(3100) + "$\n");
  world = open();
  EXPECT_EQ(world.classifyexit(0, 0, 0), exitkind::otherzone);
  EXPECT_EQ(world.classifyexit(0, 0, 1), exitkind::missing);
}

TEST_F(worldfiles, alonefilewhoseroomsneedmoreopenswithitsownspan) {
  // CircleMUD 3.0's 54.wld holds rooms 5400 to 5699.
  put("wld/54.wld", room(5400, {{1, 5650}}) + room(5650, {{3, 5400}}) + room(5699) + "$\n");
  tworld world = open();
  const tzone& z = world.zones.at(0);
  ASSERT_TRUE(z.read()) << z.messages;
  EXPECT_EQ(world.openzone(0).size(), 300u);
  EXPECT_EQ(z.bottom, 5400);
  EXPECT_EQ(z.top, 5699);
  EXPECT_EQ(world.room(5650).slot, 250);
  EXPECT_EQ(world.classifyexit(0, 0, 1), exitkind::twoway);
  EXPECT_EQ(worldzonereport(world, 0), "Room 5699: no exit reaches it from room 5400.\n");
}

TEST_F(worldfiles, aroomoutsidetherangeitszonfilegivesendsthatfilesreading) {
  smallworld();
  put("wld/30.wld", room(3000) + room(3100) + "$\n");
  const tworld world = open();
  const tzone& z30 = zone(world, "30.wld");
  EXPECT_FALSE(z30.read());
  EXPECT_TRUE(z30.readfailed);
  EXPECT_EQ(z30.messages, "Room vnum out of range of zone 30, line 12.\n");
  EXPECT_TRUE(zone(world, "31.wld").read());
  // Nothing went to the log itself.
  EXPECT_EQ(logtext(), "");
}

TEST_F(worldfiles, aroomnumberintwofiles) {
  put("wld/19.wld", room(1900, {{1, 2000}}) + room(2000, {{3, 1900}}) + "$\n");
  put("wld/20.wld", room(2000) + "$\n");
  tworld world = open();
  ASSERT_EQ(world.rooms(2000).size(), 2u);
  // The zone that owns the number has the room the world finds.
  EXPECT_EQ(world.room(2000).zone, 1);
  EXPECT_EQ(worldzonereport(world, 0),
            "Room 2000 is outside zone 19's numbers (1900-1999).\nRoom 2000 is in 20.wld as well.\n");
  EXPECT_EQ(worldzonereport(world, 1), "Room 2000 is in 19.wld as well.\n");
}

TEST_F(worldfiles, theexitsintoaroomfromeveryzone) {
  smallworld();
  tworld world = open();
  const int z30 = world.zoneoffile("30.wld"), z31 = world.zoneoffile("31.wld");
  EXPECT_EQ(world.exitsinto(3001), (std::vector<worldexit>{{z30, 0, 1}, {z31, 0, 2}}));
  // Renumbered: every zone's exits follow, each with its own zone's slot.
  EXPECT_EQ(world.retargetexits(3001, 3002), 2);
  const tdirfield& from31 = *room_in(world.openzone(z31), 0)->dirfield[2];
  EXPECT_EQ(from31.roomlinked, 3002);
  EXPECT_EQ(from31.rroomlinked, 3002 - 3100);
  EXPECT_EQ(world.exitsinto(3001), std::vector<worldexit>{});
  // Purged: the exits of other zones that led to it go.
  EXPECT_EQ(world.removeexitsinto(3100), 1);
  EXPECT_EQ(room_in(world.openzone(z30), 1)->dirfield[0], nullptr);
  EXPECT_EQ(world.exitsinto(3100), std::vector<worldexit>{});
}

// The generated world in both forms: every zone read beside the others, each file's messages
// its own, the numbers of each .zon form, and no problem in a world whose exits all lead
// somewhere.
TEST_F(worldfiles, ageneratedworldreadsinthreadswitheachfilesmessagesapart) {
  for (const bool tbamud : {true, false}) {
    scratchdir where;
    worldgen::worldshape shape;
    shape.zones = 40;
    shape.rooms = 4;
    shape.descriptionlines = 1;
    shape.tbamud = tbamud;
    const worldgen::generatedworld made = worldgen::generateworld(where.root().string(), shape);
    // A door flag no server knows in the first room of every third zone: a warning of that file.
    for (std::size_t z = 0; z < made.zonefiles.size(); z += 3) {
      std::ifstream in(made.zonefiles[z]);
      std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      text.replace(text.find("\n0 0 "), 5, "\n7 0 ");
      std::ofstream(made.zonefiles[z]) << text;
    }
    tworld world;
    world.open(made.wlddir);
    ASSERT_EQ(world.zones.size(), made.zonefiles.size());
    EXPECT_EQ(logtext(), "");
    for (std::size_t z = 0; z < world.zones.size(); ++z) {
      const tzone& zone = world.zones[z];
      ASSERT_TRUE(zone.read()) << zone.filename << ": " << zone.messages;
      const std::int32_t first = 100 * made.numbers[z];
      const bool wide = static_cast<int>(z) == shape.widezone;
      EXPECT_EQ(zone.messages,
                z % 3 == 0 ? "Incorrect door flag in room " + std::to_string(first) + ",resetted to 0.\n" : "")
          << zone.filename;
      // CircleMUD 3.0's first zone begins at 0.
      EXPECT_EQ(zone.bottom, tbamud || z > 0 ? first : 0) << zone.filename;
      EXPECT_EQ(zone.top, first + (wide ? 299 : 99)) << zone.filename;
      EXPECT_EQ(zone.slots, wide ? 300u : 200u) << zone.filename;
      EXPECT_EQ(worldzonereport(world, static_cast<int>(z)), "") << zone.filename;
    }
    world.openzone(0);
    const worldroom extras = world.room(made.extrasroom);
    ASSERT_NE(extras.room, nullptr);
    int count = 0;
    for (const auto& extra : extras.room->roomextra) count += extra != nullptr;
    EXPECT_EQ(count, 18);
  }
}

}  // namespace
