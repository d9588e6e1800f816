// Area files of Merc 2.x, ROM 2.4 and Envy 2.x (and GodWars' room texts): the rooms of their
// #ROOMS section read as those servers' readers take them, every other byte of the file kept,
// an unchanged file saved byte for byte and one edit changing only the lines of its room.
#include <functional>

#include "world/world.h"
#include "world/zonecompare.h"
#include "world/zonefile.h"
#include "world/worldtest.h"

namespace {

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  if (at == std::string::npos) throw std::runtime_error("no \"" + from + "\" in the text");
  return text.replace(at, from.size(), to);
}

troom& roomof(twldfile& file, int vnum) {
  troom* room = room_at(file.items, vnum - 100 * file.zonenumber);
  if (room == nullptr) throw std::runtime_error("no room " + std::to_string(vnum));
  return *room;
}

// A Merc area: every section around the rooms, a flags word written as a sum, a name with
// blanks before it, a description ended on its last line, a door.
const std::string harbour =
    "#AREA\t{ 1 10} Quel    The Salt Harbour~\n"
    "\n"
    "#HELPS\n"
    "0 HARBOUR~\n"
    "The harbour is a quiet place for those new to the realm.\n"
    "~\n"
    "\n"
    "0 $~\n"
    "\n"
    "#MOBILES\n"
    "#4500\n"
    "gull seagull~\n"
    "a grey gull~\n"
    "A grey gull wheels above the quay.\n"
    "~\n"
    "It is fat on fish scraps.\n"
    "~\n"
    "64|128 0 0 S\n"
    "2 0 0 0d0+0 0d0+0\n"
    "0 0\n"
    "0 0 0\n"
    "#0\n"
    "\n"
    "#OBJECTS\n"
    "#0\n"
    "\n"
    "#ROOMS\n"
    "#4500\n"
    "The Quay~\n"
    "Wet stones run along the water.  Ropes lie coiled by the\n"
    "bollards, and the smell of tar hangs in the air.\n"
    "~\n"
    "0 8|4 1\n"
    "D0\n"
    "The gangway to the north.\n"
    "~\n"
    "gangway~\n"
    "1 -1 4501\n"
    "E\n"
    "bollard bollards~\n"
    "Iron posts, worn smooth by ropes.\n"
    "~\n"
    "S\n"
    "#4501\n"
    "  On the Gangway~\n"
    "The planks bend under you.~\n"
    "0 0 1\n"
    "D2\n"
    "~\n"
    "~\n"
    "0 -1 4500\n"
    "S\n"
    "#0\n"
    "\n"
    "#RESETS\n"
    "M 0 4500 2 4500\n"
    "S\n"
    "\n"
    "#SHOPS\n"
    "0\n"
    "\n"
    "#SPECIALS\n"
    "S\n"
    "\n"
    "#$\n";

// A ROM area: its header with the numbers of its rooms, flags as letters and a sum of them,
// the heal, mana, clan and owner lines, a no-pass pick-proof door.
const std::string lighthouse =
    "#AREA\n"
    "lighthouse.are~\n"
    "The Lighthouse~\n"
    "{ 5 20} Quel    The Lighthouse~\n"
    "4600 4699\n"
    "\n"
    "#MOBILES\n"
    "#0\n"
    "\n"
    "#ROOMS\n"
    "#4600\n"
    "The Lamp Room~\n"
    "A great lens turns slowly, throwing its beam out over the dark sea.\n"
    "~\n"
    "0 AD|K 0\n"
    "D5\n"
    "~\n"
    "trapdoor~\n"
    "4 4610 4601\n"
    "H 150\n"
    "M 120\n"
    "C lightkeepers~\n"
    "O Marn~\n"
    "S\n"
    "#4601\n"
    "The Stair~\n"
    "Worn steps wind down into the tower.\n"
    "~\n"
    "0 0 0\n"
    "D4\n"
    "~\n"
    "trapdoor~\n"
    "4 4610 4600\n"
    "S\n"
    "#0\n"
    "\n"
    "#SPECIALS\n"
    "S\n"
    "\n"
    "#$\n";

// An Envy area: a room ended by a lower-case "s", bash- and pass-proof doors (locks 7, 8).
const std::string mill =
    "#AREA\t{ 1 50} Quel    The Mill~\n"
    "\n"
    "#ROOMS\n"
    "#4700\n"
    "The Mill Race~\n"
    "Water rushes past the great wheel.\n"
    "~\n"
    "0 16 2\n"
    "D1\n"
    "The mill door is bound in iron.\n"
    "~\n"
    "door~\n"
    "7 4710 4701\n"
    "s\n"
    "#4701\n"
    "Inside the Mill~\n"
    "Flour dust hangs in the air.\n"
    "~\n"
    "0 8 0\n"
    "D3\n"
    "~\n"
    "door~\n"
    "8 4710 4700\n"
    "S\n"
    "#0\n"
    "\n"
    "#RECALL\n"
    "4700\n"
    "\n"
    "#$\n";

// A GodWars area: a room text ("T": input, outputs, name, type, power, mobile).
const std::string shrine =
    "#AREA\t{ 1 99} Quel    The Shrine~\n"
    "\n"
    "#ROOMS\n"
    "#4800\n"
    "The Shrine~\n"
    "Candles burn before a plain stone altar.\n"
    "~\n"
    "0 8 0\n"
    "T\n"
    "pray~\n"
    "A soft light fills the shrine.~\n"
    "You feel blessed.~\n"
    "prayer~\n"
    "1 0 0\n"
    "S\n"
    "#0\n"
    "\n"
    "#$\n";

struct areacase {
  const char* name;
  std::string text;
  std::function<void(twldfile&)> check;  // the rooms as read
  std::function<void(twldfile&)> edit;   // one change to one room
  std::string edited;                    // the file saved after it
};

class areafile : public worldtest {
 protected:
  scratchdir dir;
};

const std::vector<areacase> cases = {
    {"Merc: a sum, blanks before a name, a text ended on its line", harbour,
     [](twldfile& f) {
       EXPECT_EQ(f.area.family, serverfamily::merc);
       const troom& quay = roomof(f, 4500);
       EXPECT_EQ(quay.roombitv, 12);
       EXPECT_EQ(quay.sectortype, 1);
       EXPECT_EQ(quay.dirfield[0]->doorflag, 1);
       EXPECT_EQ(quay.dirfield[0]->roomlinked, 4501);
       EXPECT_EQ(roomof(f, 4501).roomname, "On the Gangway");
       EXPECT_EQ(roomof(f, 4501).roomdescription, "The planks bend under you.");
       EXPECT_EQ(maxdoorflag(quay), 2);
     },
     [](twldfile& f) { roomof(f, 4500).roomname = "The Old Quay"; },
     replaced(replaced(harbour, "The Quay~", "The Old Quay~"), "0 8|4 1\n", "0 12 1\n")},
    {"ROM: letters, H, M, C and O lines, lock 4", lighthouse,
     [](twldfile& f) {
       EXPECT_EQ(f.area.family, serverfamily::rom);
       EXPECT_EQ(f.zonenumber, 46);
       const troom& lamp = roomof(f, 4600);
       EXPECT_EQ(lamp.roombitv, 1 | 8 | 1024);
       EXPECT_EQ(lamp.dirfield[5]->doorflag, 4);
       EXPECT_EQ(lamp.keptlines, "H 150\nM 120\nC lightkeepers~\nO Marn~\n");
       EXPECT_EQ(maxdoorflag(lamp), 4);
     },
     [](twldfile& f) { roomof(f, 4600).sectortype = 1; },
     replaced(lighthouse, "0 AD|K 0\n", "0 ADK 1\n")},
    {"Envy: a lower-case s, locks 7 and 8", mill,
     [](twldfile& f) {
       EXPECT_EQ(f.area.family, serverfamily::envy);
       EXPECT_TRUE(roomof(f, 4700).forms.lowercaseend);
       EXPECT_EQ(roomof(f, 4700).dirfield[1]->doorflag, 7);
       EXPECT_EQ(roomof(f, 4701).dirfield[3]->doorflag, 8);
       EXPECT_EQ(maxdoorflag(roomof(f, 4700)), 8);
     },
     [](twldfile& f) { roomof(f, 4700).dirfield[1]->keynumber = 4711; },
     replaced(mill, "7 4710 4701", "7 4711 4701")},
    {"GodWars: a room text kept", shrine,
     [](twldfile& f) {
       EXPECT_EQ(roomof(f, 4800).keptlines,
                 "T\npray~\nA soft light fills the shrine.~\nYou feel blessed.~\nprayer~\n1 0 0\n");
     },
     [](twldfile& f) { roomof(f, 4800).roomname = "The Old Shrine"; },
     replaced(shrine, "\nThe Shrine~", "\nThe Old Shrine~")},
};

}  // namespace

TEST_F(areafile, readsavesunchangedandafteroneedit) {
  for (const areacase& c : cases) {
    SCOPED_TRACE(c.name);
    logreset();
    dir.write("area.are", c.text);
    twldfile file(dir.path("area.are"));
    file.load();
    EXPECT_EQ(logtext(), "");
    EXPECT_TRUE(file.area.area);
    c.check(file);
    EXPECT_EQ(file.savetext(), c.text) << "saved unchanged";
    c.edit(file);
    const std::string saved = file.savetext();
    EXPECT_EQ(saved, c.edited) << "saved after the edit";
    twldfile again(dir.path("area.are"));
    again.loadtext(saved);
    std::string why;
    EXPECT_TRUE(samezone(file.items, again.items, &why)) << why;
  }
}

// What the servers refuse to boot is refused, never read as something else.
TEST_F(areafile, whattheserversrefuseisfatal) {
  struct refused {
    const char* name;
    std::string text;
    std::string message;
  };
  const std::vector<refused> rows = {
      {"ROM letters in a Merc area", replaced(harbour, "0 8|4 1\n", "0 AD 1\n"),
       "Bad format of room in .are file, line 33."},
      {"a text with a field after its ~", replaced(harbour, "The Quay~", "The Quay~ 0"),
       "Bad format of room in .are file, line 29."},
      {"no #0 after the rooms", replaced(mill, "#0\n\n#RECALL\n4700\n\n#$\n", ""),
       "No #0 at the end of the #ROOMS section of .are file.\n"},
      {"a ROM letter past 32 bits", replaced(lighthouse, "0 AD|K 0\n", "0 g 0\n"),
       "Bad format of room in .are file, line 15."},
  };
  for (const refused& r : rows) {
    SCOPED_TRACE(r.name);
    logreset();
    twldfile file("area.are");
    try {
      file.loadtext(r.text);
      ADD_FAILURE() << "read without a fatal message";
    } catch (const fatalerror&) {
      EXPECT_EQ(logtext(), r.message);
    }
  }
}

// Sums and ROM's letters as their readers add them.
TEST_F(areafile, numbersandflagsastheserversaddthem) {
  struct flagcase {
    std::string flags;
    std::int32_t bits;
  };
  const std::vector<flagcase> rom = {
      {"0", 0}, {"AD", 9}, {"AD|K", 1033}, {"A|B|C", 7}, {"AA", 2}, {"8|4", 12}, {"f", static_cast<std::int32_t>(0x80000000u)}, {"Z", 1 << 25}, {"a", 1 << 26},
  };
  for (const flagcase& c : rom) {
    SCOPED_TRACE(c.flags);
    twldfile file("lighthouse.are");
    file.loadtext(replaced(lighthouse, "0 AD|K 0\n", "0 " + c.flags + " 0\n"));
    EXPECT_EQ(roomof(file, 4600).roombitv, c.bits);
  }
  twldfile merc("harbour.are");
  merc.loadtext(replaced(replaced(harbour, "0 8|4 1\n", "0|0 1|2|-1 +1|2\n"), "1 -1 4501", "1|1 -1 4500|1"));
  EXPECT_EQ(roomof(merc, 4500).roombitv, 2);
  EXPECT_EQ(roomof(merc, 4500).sectortype, 3);
  EXPECT_EQ(roomof(merc, 4500).dirfield[0]->doorflag, 2);
  EXPECT_EQ(roomof(merc, 4500).dirfield[0]->roomlinked, 4501);
}

// A zone file is still read as one, and an area file's detection needs no name.
TEST_F(areafile, aheaderlinemakesanareafile) {
  EXPECT_TRUE(readareaheader(harbour).area);
  EXPECT_TRUE(readareaheader("\n#HELPS\n0 $~\n#$\n").area);
  EXPECT_FALSE(readareaheader("#3000\nThe Temple~\n").area);
  EXPECT_FALSE(readareaheader("* comment\n#AREA\n").area);
  const areaheader rom = readareaheader(lighthouse);
  ASSERT_TRUE(rom.lowest && rom.highest);
  EXPECT_EQ(*rom.lowest, 4600);
  EXPECT_EQ(*rom.highest, 4699);
  EXPECT_EQ(rom.name, "The Lighthouse");
  EXPECT_EQ(readareaheader(harbour).name, "{ 1 10} Quel    The Salt Harbour");
}

// An area of helps alone holds no room and is kept as it is.
TEST_F(areafile, anareawithoutroomsiskept) {
  const std::string helps = "#AREA\t{ 1 50} Quel    Helps~\n\n#HELPS\n0 HARBOUR~\nThe quay.\n~\n\n0 $~\n\n#$\n";
  twldfile file("help.are");
  file.loadtext(helps);
  EXPECT_EQ(logtext(), "");
  EXPECT_EQ(file.recordsread(), 0);
  EXPECT_EQ(file.savetext(), helps);
}

// An area.lst beside the areas makes them a world, as an index does for zone files: the file
// that holds a room is its area, ROM's header gives its numbers, and an exit leads across.
TEST_F(areafile, areadotlstmakesaworld) {
  dir.write("area.lst", "help.are\nharbour.are\nlighthouse.are\n$\n");
  dir.write("help.are", "#HELPS\n0 $~\n\n#$\n");
  dir.write("harbour.are", replaced(harbour, "1 -1 4501", "1 -1 4601"));
  dir.write("lighthouse.are", lighthouse);
  tworld world;
  world.open(dir.root().string());
  ASSERT_EQ(world.zones.size(), 3u);
  const int h = world.zoneoffile("harbour.are"), l = world.zoneoffile("lighthouse.are");
  ASSERT_GE(h, 0);
  ASSERT_GE(l, 0);
  EXPECT_FALSE(world.zones[0].read()) << "no rooms, no numbers";
  EXPECT_EQ(world.zones[static_cast<std::size_t>(l)].bottom, 4600);
  EXPECT_EQ(world.zones[static_cast<std::size_t>(l)].top, 4699);
  EXPECT_EQ(world.owner(4650), l);
  EXPECT_EQ(world.owner(4501), h);
  EXPECT_EQ(world.classifyexit(h, 0, 0), exitkind::otherzone);
  const worldroom across = world.exittarget(h, 0, 0);
  EXPECT_EQ(across.zone, l);
  EXPECT_EQ(across.vnum, 4601);
  EXPECT_EQ(world.roomname(across), "The Stair");
}
