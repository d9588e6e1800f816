// Comparing two world tables: every stored field of rooms, exits and extra descriptions
// counts; the reader's counter and the empty slots between extra descriptions do not, and a
// missing colour array equals an empty one.
#include <functional>

#include "world/worldtest.h"
#include "world/zonecompare.h"

namespace {

// A zone of two rooms, the first with every field set.
void fillzone(wld_table& wld) {
  // Rooms stand at their number less the zone's first one, 3004 at slot 4 and 3007 at slot 7; the
  // expected texts name both the slot and the number.
  auto room = std::make_unique<troom>(3004, 30, &wld);
  room->roomname = "Toll House";
  room->roomdescription = "A table.\n";
  // One colour byte for each character, the line end included: "A table.\n" has 9. The exit's 6
  // and the extra description's 7 follow the same rule.
  room->roomdescription_colors = std::string(9, '\x0B');
  // Bits 0 and 3. The flags case adds bit 22, 9 + 4194304 = 4194313, so a difference in a high bit
  // alone must be found.
  room->roombitv = 9;
  room->sectortype = 1;
  room->roomextrasused = 0;
  room->dirfield[3] = std::make_unique<tdirfield>();
  tdirfield& exit = *room->dirfield[3];
  exit.description = "Door.\n";
  exit.description_colors = std::string(6, '\x07');
  exit.keywordlist = "door";
  exit.doorflag = 1;
  // The key case adds 65536 to this, giving 65576, which has the same low 16 bits: a comparison
  // cut down to 16 bits would miss it.
  exit.keynumber = 40;
  exit.roomlinked = 3002;
  // The target's slot in this zone, 3002 - 3000 = 2. The link and its slot are changed one at a
  // time below, so each must be compared by itself.
  exit.rroomlinked = 2;
  room->roomextra[0] = std::make_unique<troomextra>();
  troomextra& extra = *room->roomextra[0];
  extra.keywordlist = "ledger";
  extra.description = "Tolls.\n";
  extra.description_colors = std::string(7, '\x04');
  wld[4] = std::move(room);
  // Left bare, so that a case can add an exit to it or remove the whole room without touching the
  // filled one.
  wld[7] = std::make_unique<troom>(3007, 30, &wld);
}

// Gives the second table its own troom objects, so a change made there cannot reach the first.
// Empty slots are skipped, as the cast of a null pointer is null. Only the first worldsize slots
// are copied, which covers the slots fillzone uses.
void copyzone(const wld_table& from, wld_table& to) {
  for (int s = 0; s < worldsize; ++s)
    if (const auto* r = dynamic_cast<const troom*>(from[static_cast<std::size_t>(s)].get()))
      to[static_cast<std::size_t>(s)] = std::make_unique<troom>(*r);
}

// The slot must hold a room, since the result of room_at is dereferenced unchecked; the cases pass
// only 4 and 7.
troom& roomof(wld_table& wld, int slot) { return *room_at(wld, slot); }

// One edit, made to the second table only, so the expected text reads as the original value
// against the changed one.
struct change {
  const char* label;
  std::function<void(wld_table&)> apply;
  std::string why;  // the description expected of the difference
};

// Each case builds a fresh pair of equal tables, changes one thing in the second and expects
// exactly that difference to be named. Rooms are named by the first table's number, so the vnum
// case still says room 3004.
TEST(samezone, everystoredfieldcounts) {
  const change changes[] = {
      {"room missing", [](wld_table& w) { w[7].reset(); }, "slot 7: a room only in the first"},
      {"room added", [](wld_table& w) { w[9] = std::make_unique<troom>(3009, 30, &w); },
       "slot 9: a room only in the second"},
      {"vnum", [](wld_table& w) { roomof(w, 4).vnum = 3005; }, "slot 4 (room 3004): vnum 3004 against 3005"},
      {"zone number", [](wld_table& w) { roomof(w, 4).zonenumber = 31; },
       "slot 4 (room 3004): zonenumber 30 against 31"},
      {"name", [](wld_table& w) { roomof(w, 4).roomname = "Toll House\r"; },
       "slot 4 (room 3004): roomname \"Toll House\" against \"Toll House\\r\""},
      {"flags", [](wld_table& w) { roomof(w, 4).roombitv = 9 | (1 << 22); },
       "slot 4 (room 3004): roombitv 9 against 4194313"},
      {"sector", [](wld_table& w) { roomof(w, 4).sectortype = -1; }, "slot 4 (room 3004): sectortype 1 against -1"},
      {"description", [](wld_table& w) { roomof(w, 4).roomdescription = "A table\n"; },
       "slot 4 (room 3004): roomdescription \"A table.\\n\" against \"A table\\n\""},
      {"description colour", [](wld_table& w) { (*roomof(w, 4).roomdescription_colors)[8] = 4; },
       "slot 4 (room 3004): roomdescription_colors [BBBBBBBBB] against [BBBBBBBB4]"},
      {"exit missing", [](wld_table& w) { roomof(w, 4).dirfield[3].reset(); },
       "slot 4 (room 3004) exit 3: only in the first"},
      {"exit added", [](wld_table& w) { roomof(w, 7).dirfield[0] = std::make_unique<tdirfield>(); },
       "slot 7 (room 3007) exit 0: only in the second"},
      {"exit description", [](wld_table& w) { roomof(w, 4).dirfield[3]->description = "Door.\n\n"; },
       "slot 4 (room 3004) exit 3: description \"Door.\\n\" against \"Door.\\n\\n\""},
      {"exit colours", [](wld_table& w) { roomof(w, 4).dirfield[3]->description_colors = std::string(6, '\x10'); },
       "slot 4 (room 3004) exit 3: description_colors [777777] against [{16}{16}{16}{16}{16}{16}]"},
      {"exit keywords", [](wld_table& w) { roomof(w, 4).dirfield[3]->keywordlist = "dor"; },
       "slot 4 (room 3004) exit 3: keywordlist \"door\" against \"dor\""},
      {"door flag", [](wld_table& w) { roomof(w, 4).dirfield[3]->doorflag = 2; },
       "slot 4 (room 3004) exit 3: doorflag 1 against 2"},
      {"key", [](wld_table& w) { roomof(w, 4).dirfield[3]->keynumber = 40 + 65536; },
       "slot 4 (room 3004) exit 3: keynumber 40 against 65576"},
      {"link", [](wld_table& w) { roomof(w, 4).dirfield[3]->roomlinked = -1; },
       "slot 4 (room 3004) exit 3: roomlinked 3002 against -1"},
      {"link slot", [](wld_table& w) { roomof(w, 4).dirfield[3]->rroomlinked = 0; },
       "slot 4 (room 3004) exit 3: rroomlinked 2 against 0"},
      {"extra missing", [](wld_table& w) { roomof(w, 4).roomextra[0].reset(); },
       "slot 4 (room 3004) extra 0: only in the first"},
      {"extra added", [](wld_table& w) { roomof(w, 4).roomextra[6] = std::make_unique<troomextra>(); },
       "slot 4 (room 3004) extra 1: only in the second"},
      {"extras in another order",
       [](wld_table& w) {
         troom& r = roomof(w, 4);
         // Copied before the rename below, so the second table holds "hatch" and then "ledger".
         // Extra descriptions are paired in order, hence the keywords of extra 0 are reported and
         // not the additional one.
         r.roomextra[3] = std::make_unique<troomextra>(*r.roomextra[0]);
         r.roomextra[0]->keywordlist = "hatch";
       },
       "slot 4 (room 3004) extra 0: keywordlist \"ledger\" against \"hatch\""},
      {"extra keywords", [](wld_table& w) { roomof(w, 4).roomextra[0]->keywordlist = ""; },
       "slot 4 (room 3004) extra 0: keywordlist \"ledger\" against \"\""},
      {"extra description", [](wld_table& w) { roomof(w, 4).roomextra[0]->description = "Tolls.\x1B\n"; },
       "slot 4 (room 3004) extra 0: description \"Tolls.\\n\" against \"Tolls.\\x1B\\n\""},
      {"extra colours", [](wld_table& w) { roomof(w, 4).roomextra[0]->description_colors.reset(); },
       "slot 4 (room 3004) extra 0: description_colors [4444444] against []"},
      {"an extra description past the tenth slot",
       [](wld_table& w) {
         auto& extras = roomof(w, 4).roomextra;
         // Index 11 exists only after this. The new extra description is still called extra 1,
         // because the empty slots between it and the first are not counted.
         extras.resize(12);
         extras[11] = std::make_unique<troomextra>();
       },
       "slot 4 (room 3004) extra 1: only in the second"},
      {"a room past the 200 slots of a zone",
       [](wld_table& w) {
         // The slot has to exist before it is assigned. Only the second table is extended, so
         // rooms beyond the first one's reach must be seen too.
         w.reach(250);
         w[250] = std::make_unique<troom>(3250, 30, &w);
       },
       "slot 250: a room only in the second"},
  };
  for (const auto& c : changes) {
    wld_table a, b;
    fillzone(a);
    copyzone(a, b);
    std::string why;
    // Equality has to hold before the edit, or the difference found later might not come from it.
    ASSERT_TRUE(samezone(a, b, &why)) << c.label << ": the copy differs: " << why;
    c.apply(b);
    why.clear();
    EXPECT_FALSE(samezone(a, b, &why)) << c.label;
    EXPECT_EQ(why, c.why) << c.label;
    // The description is optional: without a place to put it, the answer must be the same.
    EXPECT_FALSE(samezone(a, b)) << c.label << " (without a description)";
  }
}

TEST(samezone, whatisnotstored) {
  wld_table a, b;
  fillzone(a);
  copyzone(a, b);
  // The reader's fill cursor, the table a room belongs to and the empty extra slots before
  // an extra description are not part of the zone.
  roomof(b, 4).roomextrasused = 5;
  // Moves the only extra description from slot 0 to slot 13, leaving 13 empty slots before it.
  roomof(b, 4).roomextra.resize(14);
  std::swap(roomof(b, 4).roomextra[0], roomof(b, 4).roomextra[13]);
  // More empty slots at the end of one table make no difference; only a room in them would.
  b.reach(299);
  roomof(b, 4).wld = nullptr;
  // A text without a colour array reads back with an empty one.
  roomof(a, 7).roomdescription_colors.reset();
  // Missing against empty is equal, whereas the case above that drops the colours of a text that
  // has them is a difference.
  roomof(b, 7).roomdescription_colors = std::string();
  // Holds a marker to show that samezone leaves the description alone when the tables are equal.
  std::string why = "untouched";
  EXPECT_TRUE(samezone(a, b, &why)) << why;
  EXPECT_EQ(why, "untouched");
  wld_table none, alsonone;
  // Two tables without a single room are equal as well.
  EXPECT_TRUE(samezone(none, alsonone));
}

}  // namespace
