// Room records: flag letters, the fixed tables, construction, deep copies, slot lookup.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "world/room.h"
#include "world/zonecompare.h"

namespace {

// Checks rooms in memory, without any file: flag letters to bits and back, the fixed name tables,
// a new room's and a new exit's defaults, the two ways of copying a room, and the lookup of a
// slot. This row type, a word of letters and its bits, serves both letter conversions, read in one
// direction by each. Rooms keep a pointer to the table they are given, so the tests declare the
// table before the rooms and let it outlive them.
struct tonumcase {
  const char* letters;
  std::int32_t value;
};

TEST(bitvtonum, lettersaddtheirbits) {
  // Letters are added, not merged: "aa" is 1 + 1 = 2, which is the bit of "b". A "0" anywhere
  // makes these words 0, as in "a0d" and "d0". Capitals, other signs and letters past "v" add
  // nothing, so "a-b" is 3.
  const tonumcase cases[] = {
      {"", 0},         {"0", 0},           {"xyz", 0},   {"a0d", 0},  {"ad", 9},
      {"da", 9},       {"aa", 2},          {"a1", 1},    {"r", 131072}, {"ka", 1025},
      {"v", 2097152},  {"ABC", 0},         {"a-b", 3},   {"abcdefghijk", 2047},
      {"d0", 0},       {"abcdefghijklmnopqrstuv", 4194303},
  };
  for (const auto& c : cases) EXPECT_EQ(titem::bitvtonum(c.letters), c.value) << '"' << c.letters << '"';
}

// Zero is written as "0", not as an empty word. Otherwise the lowest bit comes first: 1033 is 1 +
// 8 + 1024 and gives "adk".
TEST(bitvtostr, oneletterperbitlowestfirst) {
  const tonumcase cases[] = {
      {"0", 0}, {"ad", 9}, {"k", 1024}, {"adk", 1033}, {"r", 131072}, {"abcdefghijk", 2047},
      {"v", 2097152},
  };
  for (const auto& c : cases) EXPECT_EQ(titem::bitvtostr(c.value), c.letters) << c.value;
}

TEST(bitvtostr, readsbackforeverybitupto21) {
  for (int bit = 0; bit <= 21; ++bit) {
    const std::int32_t one = 1 << bit;
    EXPECT_EQ(titem::bitvtonum(titem::bitvtostr(one)), one) << bit;
    // Adds bits 0 and 2 to the one under test, to catch letters that work alone but not together.
    // For bits 0 and 2 the value is simply 5.
    const std::int32_t withlow = one | 0x5;
    EXPECT_EQ(titem::bitvtonum(titem::bitvtostr(withlow)), withlow) << bit;
  }
  // All 22 bits that have a readable letter, "a" to "v", at once.
  EXPECT_EQ(titem::bitvtonum(titem::bitvtostr(0x3FFFFF)), 0x3FFFFF);
  // Bits above 21 have letters the reader passes over.
  EXPECT_EQ(titem::bitvtonum(titem::bitvtostr((1 << 22) | 1)), 1);
}

TEST(tables, flagsandsectorsinmenuorder) {
  const char* flags[] = {"DARK",     "DEATH",   "NOMOB",   "INDOORS", "PEACEFUL", "SOUNDPROOF",
                         "NOTRACK",  "NOMAGIC", "TUNNEL",  "PRIVATE", "GODROOM"};
  for (int i = 0; i < roombitv_count; ++i) {
    // The offset is a mask and not an index: entry 3 has 8. A table put in another order would
    // attach the names to the wrong bits.
    EXPECT_EQ(roombitv[i].offset, 1 << i) << i;
    EXPECT_STREQ(roombitv[i].flag, flags[i]) << i;
  }
  const char* sectors[] = {"INSIDE",   "CITY",         "FIELD",      "FOREST", "HILLS",
                           "MOUNTAIN", "WATER_SWIM",   "WATER_NOSWIM", "UNDERWATER", "FLYING"};
  for (int i = 0; i < sectortype_count; ++i) EXPECT_STREQ(sectortype[i], sectors[i]) << i;
}

// Zero, null and absent are kept apart here: numbers start at 0, slots are null, the last used
// extra is -1, and the colours have no value at all, which differs from an empty array.
TEST(troom, newroomisempty) {
  wld_table world;
  troom room(3001, 30, &world);
  EXPECT_EQ(room.vnum, 3001);
  EXPECT_EQ(room.zonenumber, 30);
  EXPECT_EQ(room.wld, &world);
  EXPECT_EQ(room.roomname, "");
  EXPECT_STREQ(room.getitemname(), "");
  EXPECT_EQ(room.roomdescription, "");
  EXPECT_FALSE(room.roomdescription_colors.has_value());
  EXPECT_EQ(room.roombitv, 0);
  EXPECT_EQ(room.sectortype, 0);
  EXPECT_EQ(room.roomextrasused, -1);
  for (const auto& e : room.dirfield) EXPECT_EQ(e, nullptr);
  for (const auto& x : room.roomextra) EXPECT_EQ(x, nullptr);
}

TEST(troom, numbersarenevercutto16bits) {
  // 40000 does not fit a signed 16-bit number, where it would turn into -25536. The room also has
  // no table, so construction must accept a null one.
  troom room(40000, 400, nullptr);
  EXPECT_EQ(room.vnum, 40000);
}

// A room of the world with gaps between its exits and extras: exits 1 (bare) and 4, extra 2.
std::unique_ptr<troom> loft(wld_table& world) {
  // The caller owns the room, while the room only points at the table passed in, which therefore
  // has to live longer.
  auto source = std::make_unique<troom>(3005, 30, &world);
  source->setroomname("Loft");
  source->roomdescription = "Dusty.\n";
  source->roomdescription_colors = std::string(7, '\x0B');
  source->roombitv = 9;
  source->sectortype = 3;
  // The index of the highest filled extra slot, in keeping with the one set below; slots 0 and 1
  // stay empty.
  source->roomextrasused = 2;
  source->dirfield[4] = std::make_unique<tdirfield>();
  source->dirfield[4]->description = "Up.\n";
  source->dirfield[4]->description_colors = std::string(4, '\x07');
  source->dirfield[4]->keywordlist = "hatch";
  source->dirfield[4]->doorflag = 2;
  source->dirfield[4]->keynumber = 40000;
  source->dirfield[4]->roomlinked = 3105;
  // 3105 less the zone's first number, 3000.
  source->dirfield[4]->rroomlinked = 105;
  source->dirfield[1] = std::make_unique<tdirfield>();  // no colours
  source->roomextra[2] = std::make_unique<troomextra>();
  source->roomextra[2]->keywordlist = "chest";
  source->roomextra[2]->description = "Locked.\n";
  return source;
}

TEST(troom, copyisdeepandkeepsgaps) {
  wld_table world;
  auto source = loft(world);

  auto copy = std::make_unique<troom>(*source);
  EXPECT_EQ(copy->wld, &world);
  EXPECT_EQ(copy->vnum, 3005);
  EXPECT_EQ(copy->zonenumber, 30);
  EXPECT_EQ(copy->roomname, "Loft");
  EXPECT_EQ(copy->roomdescription_colors, source->roomdescription_colors);
  EXPECT_EQ(copy->roombitv, 9);
  EXPECT_EQ(copy->sectortype, 3);
  EXPECT_EQ(copy->roomextrasused, 2);
  // The filled slots must be exactly 1 and 4. A copy that closed the gaps would turn the exits
  // into other directions.
  for (int d = 0; d < direction_count; ++d) EXPECT_EQ(copy->dirfield[d] != nullptr, d == 1 || d == 4) << d;
  for (int i = 0; i < extra_count; ++i) EXPECT_EQ(copy->roomextra[i] != nullptr, i == 2) << i;
  // Different addresses show that the copy owns its own exit and extra instead of sharing the
  // source's.
  EXPECT_NE(copy->dirfield[4].get(), source->dirfield[4].get());
  EXPECT_NE(copy->roomextra[2].get(), source->roomextra[2].get());
  EXPECT_EQ(copy->dirfield[4]->keynumber, 40000);
  EXPECT_EQ(copy->dirfield[4]->rroomlinked, 105);
  EXPECT_EQ(copy->dirfield[4]->description_colors, std::string(4, '\x07'));
  // Missing colours must stay missing and not become an empty array.
  EXPECT_FALSE(copy->dirfield[1]->description_colors.has_value());
  EXPECT_FALSE(copy->roomextra[2]->description_colors.has_value());

  // Changes one text of the room, one of an exit and one of an extra, so sharing at any of these
  // levels would show in the source.
  copy->setroomname("Changed");
  copy->dirfield[4]->keywordlist = "trapdoor";
  copy->roomextra[2]->description = "Open.\n";
  EXPECT_EQ(source->roomname, "Loft");
  EXPECT_EQ(source->dirfield[4]->keywordlist, "hatch");
  EXPECT_EQ(source->roomextra[2]->description, "Locked.\n");

  // Destroys the copy first and then reads the source again; records owned by both would be gone
  // by now.
  copy.reset();
  EXPECT_EQ(source->dirfield[4]->roomlinked, 3105);
  EXPECT_EQ(source->roomextra[2]->keywordlist, "chest");
}

// A room copied into in place ends as a fresh copy of its source would, whatever it held
// before: nothing of the earlier room stays (an exit, an extra, a colour array, a trigger, a
// form or the place of its record), and every record is its own.
TEST(troom, copyfromleavesnothingoftheroombefore) {
  wld_table world, other;
  auto source = loft(world);

  // Every slot filled, every field set, where the source has fewer or none.
  auto full = [&] {
    // Differs from the source in table and zone as well, so copyfrom has to take over the pointer
    // to the table and not only the contents.
    auto r = std::make_unique<troom>(3100, 31, &other);
    r->setroomname("A much longer name than the loft has, to be cut back");
    r->roomdescription = std::string(1500, 'x');
    // The opposite of the source, which has description colours: here the array has to be created,
    // while in the exits and extras below it has to be removed.
    r->roomdescription_colors.reset();
    r->roombitv = 1033;
    r->morebitv = {1, 2, 3};
    r->triggers = {1200, 1201};
    r->forms.sixfield = true;
    r->forms.crlf = true;
    // Where the record stands in its file, and how it was read, belong to the room that was read.
    // The checks below want all of this back at its empty state after the copy.
    r->source = {10, 20, 30};
    r->readfolded = true;
    r->readblanksend = true;
    r->roomextrasused = 9;
    for (auto& e : r->dirfield) {
      e = std::make_unique<tdirfield>();
      e->description = "Far away.\n";
      e->description_colors = std::string(10, '\x04');
      e->keywordlist = "door gate portal";
      e->doorflag = 1;
    }
    for (auto& x : r->roomextra) {
      x = std::make_unique<troomextra>();
      x->keywordlist = "rune stone";
      x->description = "Carved.\n";
      x->description_colors = std::string(8, '\x0E');
    }
    return r;
  };
  // Each row holds a function that builds the target, so every room is made fresh just before it
  // is overwritten.
  const struct {
    const char* label;
    std::function<std::unique_ptr<troom>()> before;
  } cases[] = {
      {"an empty room", [&] { return std::make_unique<troom>(3000, 30, &world); }},
      {"a room with more of everything", full},
      {"the source as it was, then changed", [&] {
         // Starts from a true copy and then departs from it both ways: exit 4 must be made again,
         // extra 5 must go, and the colours given to exit 1 and extra 2 must be taken away.
         auto r = std::make_unique<troom>(*source);
         r->setroomname("Changed");
         r->dirfield[4].reset();
         r->dirfield[1]->description_colors = std::string("\x07");
         r->roomextra[5] = std::make_unique<troomextra>();
         r->roomextra[2]->description_colors = std::string(8, '\x07');
         return r;
       }},
  };
  for (const auto& c : cases) {
    auto copy = c.before();
    copy->copyfrom(*source);
    std::string why;
    // The comparison covers the room as a whole and puts what differs into the string for the
    // message. The lines after it check single fields by themselves.
    EXPECT_TRUE(sameroom(*source, *copy, &why)) << c.label << ": " << why;
    EXPECT_EQ(copy->wld, &world) << c.label;
    EXPECT_EQ(copy->roomextrasused, source->roomextrasused) << c.label;
    EXPECT_EQ(copy->roomdescription_colors, source->roomdescription_colors) << c.label;
    EXPECT_EQ(copy->forms.sixfield, false) << c.label;
    EXPECT_EQ(copy->forms.crlf, false) << c.label;
    EXPECT_TRUE(copy->source.empty()) << c.label;
    EXPECT_FALSE(copy->readfolded) << c.label;
    EXPECT_FALSE(copy->readblanksend) << c.label;
    for (int d = 0; d < direction_count; ++d) {
      ASSERT_EQ(copy->dirfield[d] != nullptr, d == 1 || d == 4) << c.label << " exit " << d;
      // Only exits 1 and 4 exist; for the other directions both sides are null and there is
      // nothing to compare.
      if (copy->dirfield[d]) {
        EXPECT_NE(copy->dirfield[d].get(), source->dirfield[d].get()) << c.label;
        EXPECT_EQ(copy->dirfield[d]->description_colors, source->dirfield[d]->description_colors) << c.label;
      }
    }
    for (int i = 0; i < extra_count; ++i) {
      ASSERT_EQ(copy->roomextra[i] != nullptr, i == 2) << c.label << " extra " << i;
    }
    EXPECT_NE(copy->roomextra[2].get(), source->roomextra[2].get()) << c.label;
    EXPECT_EQ(copy->roomextra[2]->description_colors, source->roomextra[2]->description_colors) << c.label;
  }

  // A room copied into itself stays as it is.
  troom& same = *source;
  // Source and target are one object here. A copyfrom that cleared the target before reading the
  // source would lose the name and the extra.
  same.copyfrom(*source);
  EXPECT_EQ(source->roomname, "Loft");
  EXPECT_EQ(source->roomextra[2]->keywordlist, "chest");
}

// Room 0 and object 0 exist on the servers: a new exit leads nowhere (-1) and has no key (-1),
// as they write those; its slot is 0, as the reader leaves it for an exit that leads nowhere.
TEST(tdirfield, newexitleadsnowhereandhasnokey) {
  tdirfield exit;
  EXPECT_EQ(exit.doorflag, 0);
  EXPECT_EQ(exit.keynumber, -1);
  EXPECT_EQ(exit.roomlinked, -1);
  // 0 is also a real slot, so this value alone does not tell whether an exit leads somewhere; the
  // linked number of -1 does.
  EXPECT_EQ(exit.rroomlinked, 0);
  EXPECT_EQ(exit.description, "");
  EXPECT_EQ(exit.keywordlist, "");
  EXPECT_FALSE(exit.description_colors.has_value());
}

// Fills the first and the last slot and leaves the rest null. An empty slot and an index outside 0
// to 199 give the same null, so callers need one check for both.
TEST(room_at, onlyfilledslotsinrange) {
  wld_table world;
  world[0] = std::make_unique<troom>(3000, 30, &world);
  world[199] = std::make_unique<troom>(3199, 30, &world);
  EXPECT_EQ(room_at(world, 0), world[0].get());
  EXPECT_EQ(room_at(world, 199), world[199].get());
  EXPECT_EQ(room_at(world, 1), nullptr);
  EXPECT_EQ(room_at(world, -1), nullptr);
  EXPECT_EQ(room_at(world, 200), nullptr);
}

}  // namespace
