// Exits between the rooms of zone 30 (rooms 3000-3199, slots 0-199): what each exit leads to,
// the exits into a room, deleting and renumbering without broken exits, and the zone check.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "world/room.h"
#include "world/zonecheck.h"
#include "world/zonelinks.h"

namespace {

// Each fixture puts its rooms in this zone, whose numbers start at 3000, so slot 5 is room 3005.
// The fixture and the expected values write 3000 out as a literal, so a different zone here means
// changing those too.
constexpr std::int16_t zone = 30;
// The values index a room's dirfield, so their order matters: north is 0 and down is 5.
enum : int { north, east, south, west, up, down };

// The defaults describe a plain exit: with door and keywords left out, the exit has door flag 0
// and an empty keyword list.
struct exitspec {
  int direction;
  std::int32_t target;  // a room number, -1 for a window
  std::int16_t door = 0;
  const char* keywords = "";
};

struct roomspec {
  int slot;
  std::vector<exitspec> exits;
};

// Builds a small world table from a list of rooms and owns it. Slots not listed stay null, which
// is how the tests get exits to rooms that don't exist.
struct zonefixture {
  wld_table wld{};
  explicit zonefixture(const std::vector<roomspec>& rooms) {
    for (const roomspec& r : rooms) {
      auto room = std::make_unique<troom>(3000 + r.slot, zone, &wld);
      for (const exitspec& e : r.exits) {
        auto exit = std::make_unique<tdirfield>();
        exit->roomlinked = e.target;
        // Plain subtraction, with no range check: 3001 gives 1, but a window's -1 gives -3001 and
        // 2950 gives -50, neither of which is a slot.
        exit->rroomlinked = e.target - 3000;
        exit->doorflag = e.door;
        exit->keywordlist = e.keywords;
        room->dirfield[e.direction] = std::move(exit);
      }
      wld[r.slot] = std::move(room);
    }
  }
  // Gives null if the room has no exit that way. The room itself must exist, since the result of
  // room_at is dereferenced unchecked.
  tdirfield* exit(int slot, int direction) { return room_at(wld, slot)->dirfield[direction].get(); }
};

TEST(zonelinks, OppositeDirections) {
  const int expected[] = {south, west, north, east, down, up};
  for (int d = 0; d < direction_count; ++d) EXPECT_EQ(oppositedirection(d), expected[d]) << d;
  EXPECT_EQ(oppositedirection(6), -1);
  EXPECT_EQ(oppositedirection(-1), -1);
}

TEST(zonelinks, EveryKindOfExit) {
  zonefixture z({
      {0, {{north, 3001}, {east, 3002}, {south, -1}, {west, 2950}, {up, 3007}, {down, 3000}}},
      {1, {{south, 3000}}},
      {2, {{up, 3000}}},  // leads back, though not the opposite way
      {3, {}},
  });
  // Slot 5 has no room at all and still expects none. The exit down from 3000 leads to 3000 itself
  // and counts as two-way.
  const struct {
    int slot, direction;
    exitkind kind;
    int target;
  } cases[] = {
      {0, north, exitkind::twoway, 1},    {0, east, exitkind::twoway, 2},     {0, south, exitkind::window, -1},
      {0, west, exitkind::otherzone, -1}, {0, up, exitkind::missing, -1},     {0, down, exitkind::twoway, 0},
      {1, north, exitkind::none, -1},     {3, east, exitkind::none, -1},      {5, north, exitkind::none, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(classifyexit(z.wld, zone, c.slot, c.direction), c.kind) << c.slot << " " << c.direction;
    EXPECT_EQ(exittarget(z.wld, zone, c.slot, c.direction), c.target) << c.slot << " " << c.direction;
  }
  // Only roomlinked changes here; rroomlinked still holds 0. Both exits turning one-way shows that
  // the room number decides: 3001 no longer leads back to 3000, and 3003 has no exits.
  z.exit(1, south)->roomlinked = 3003;
  EXPECT_EQ(classifyexit(z.wld, zone, 0, north), exitkind::oneway);
  EXPECT_EQ(classifyexit(z.wld, zone, 1, south), exitkind::oneway);
}

TEST(zonelinks, ExitsIntoARoomAndTheirRemoval) {
  zonefixture z({
      {0, {{north, 3001}, {east, 3001}}},
      {1, {{south, 3000}, {up, 3001}}},  // its own exit to itself is not one of the others'
      {2, {{west, 3001}, {down, -1}}},
      {3, {{north, 2901}}},  // 2901 is outside zone 30 (3000-3199): not slot 1
  });
  // The vectors are compared in order, so the result must run by slot and then by direction.
  EXPECT_EQ(exitsinto(z.wld, zone, 1), (std::vector<exitref>{{0, north}, {0, east}, {2, west}}));
  EXPECT_EQ(exitsinto(z.wld, zone, 4), std::vector<exitref>{});
  EXPECT_EQ(removeexitsinto(z.wld, zone, 1), 3);
  EXPECT_EQ(z.exit(0, north), nullptr);
  EXPECT_EQ(z.exit(0, east), nullptr);
  EXPECT_EQ(z.exit(2, west), nullptr);
  EXPECT_NE(z.exit(2, down), nullptr);
  EXPECT_NE(z.exit(1, up), nullptr);
  EXPECT_NE(z.exit(3, north), nullptr);
  // The first call removed the three exits listed above, so a second one finds nothing, and 3001's
  // exit to itself is still not counted.
  EXPECT_EQ(removeexitsinto(z.wld, zone, 1), 0);
}

TEST(zonelinks, RenumberingMovesEveryExitThatLedToTheOldNumber) {
  zonefixture z({
      {0, {{north, 3001}, {east, 3002}}},
      {1, {{south, 3000}, {up, 3001}}},
      {2, {{west, 3001}, {down, -1}}},
  });
  // Unlike the removal of exits, this includes the room's exit to itself, hence 3. No room needs
  // to exist at the new number: slot 150 is empty here.
  EXPECT_EQ(retargetexits(z.wld, zone, 3001, 3150), 3);
  for (auto [slot, direction] : {std::pair{0, north}, {1, up}, {2, west}}) {
    EXPECT_EQ(z.exit(slot, direction)->roomlinked, 3150);
    // Both fields must move together: 3150 - 3000 = 150.
    EXPECT_EQ(z.exit(slot, direction)->rroomlinked, 150);
  }
  EXPECT_EQ(z.exit(0, east)->roomlinked, 3002);
  EXPECT_EQ(z.exit(2, down)->roomlinked, -1);
  // Old and new number are the same, so nothing counts as changed, although 3000's east exit does
  // lead to 3002.
  EXPECT_EQ(retargetexits(z.wld, zone, 3002, 3002), 0);
  EXPECT_EQ(retargetexits(z.wld, zone, -1, 3005), 0) << "windows lead nowhere and stay so";
  EXPECT_EQ(z.exit(2, down)->roomlinked, -1);
}

TEST(zonelinks, SetExitKeepsTheExitsOtherFields) {
  zonefixture z({{0, {{north, 3005, 1, "gate"}}}, {1, {}}});
  z.exit(0, north)->description = "A gate.\n";
  // An exit already stands here, so it is changed in place and its texts survive; the next call
  // has to create one.
  setexit(z.wld, zone, 0, north, 3001);
  setexit(z.wld, zone, 1, south, 3000);
  EXPECT_EQ(z.exit(0, north)->roomlinked, 3001);
  EXPECT_EQ(z.exit(0, north)->rroomlinked, 1);
  EXPECT_EQ(z.exit(0, north)->description, "A gate.\n");
  EXPECT_EQ(z.exit(0, north)->keywordlist, "gate");
  // An assertion that ends the test, because the lines below dereference this pointer.
  ASSERT_NE(z.exit(1, south), nullptr);
  EXPECT_EQ(z.exit(1, south)->roomlinked, 3000);
  EXPECT_EQ(z.exit(1, south)->doorflag, 0);
}

TEST(zonelinks, LowestFreeAndLowestTakenSlots) {
  zonefixture empty({});
  EXPECT_EQ(lowestfreeslot(empty.wld, zone), 0);
  EXPECT_EQ(lowestroomslot(empty.wld), -1);
  // The gap at slot 2 is the answer, not slot 4 after the last room.
  zonefixture gaps({{0, {}}, {1, {}}, {3, {}}});
  EXPECT_EQ(lowestfreeslot(gaps.wld, zone), 2);
  EXPECT_EQ(lowestroomslot(gaps.wld), 0);
  std::vector<roomspec> all;
  for (int slot = 0; slot < worldsize; ++slot) all.push_back({slot, {}});
  zonefixture full(all);
  EXPECT_EQ(lowestfreeslot(full.wld, zone), -1);
  // Zone 655 has numbers 65500-65534 only: its slots from 35 on are no room numbers.
  wld_table last{};
  // Fills slots 0-34, the last being 65500 + 34 = 65534. The slots above are empty, yet none may
  // be offered.
  for (int slot = 0; slot < 35; ++slot) last[slot] = std::make_unique<troom>(65500 + slot, 655, &last);
  EXPECT_EQ(lowestfreeslot(last, 655), -1);
  last[7].reset();
  EXPECT_EQ(lowestfreeslot(last, 655), 7);
}

TEST(zonecheck, FindsBrokenOneWayUnreachableAndDoorsWithoutKeywords) {
  zonefixture z({
      {0, {{north, 3001}, {east, 3050}, {west, 2950}, {south, -1, 1, ""}}},
      {1, {{south, 3000}, {up, 3002}, {east, 3000, 2, "  "}}},
      {2, {}},                             // reached, but leads nowhere back: 3001's up is one-way
      {5, {{north, 3006, 1, "door"}}},     // not reached from 3000
      {6, {{south, 3005}}},                // nor this
  });
  // The order counts as well. Within a room, broken and one-way exits come before doors without
  // keywords, so 3001's up precedes its east though east has the lower direction; unreachable
  // rooms come last. The last field is the exit's target, 0 for a door, or the starting room for
  // an unreachable one, whose direction is -1. The exit to 2950 leaves the zone and is no problem,
  // while keywords made only of spaces count as none.
  const std::vector<zoneproblem> expected = {
      {zoneproblem::missing, 3000, east, 3050},
      {zoneproblem::nokeywords, 3000, south, 0},
      {zoneproblem::oneway, 3001, up, 3002},
      {zoneproblem::nokeywords, 3001, east, 0},
      {zoneproblem::unreachable, 3005, -1, 3000},
      {zoneproblem::unreachable, 3006, -1, 3000},
  };
  EXPECT_EQ(checkzonelinks(z.wld, zone, 0), expected);
  // No starting slot is passed; the expected text measures reach from 3000, the lowest room
  // present.
  EXPECT_EQ(zonecheckreport(z.wld, zone),
            "Room 3000: exit east leads to 3050, which does not exist.\n"
            "Room 3000: the door south has no keywords.\n"
            "Room 3001: exit up to 3002 is one-way.\n"
            "Room 3001: the door east has no keywords.\n"
            "Room 3005: no exit reaches it from room 3000.\n"
            "Room 3006: no exit reaches it from room 3000.\n");
  // From 3005, the rooms 3000-3002 are the ones no exit reaches.
  const std::vector<zoneproblem> from5 = checkzonelinks(z.wld, zone, 5);
  // Counting one kind keeps this check independent of the exit and door problems in the same list.
  // From 3005 only 3006 can be reached, which leaves three rooms.
  EXPECT_EQ(std::count_if(from5.begin(), from5.end(),
                          [](const zoneproblem& p) { return p.what == zoneproblem::unreachable; }),
            3);
}

TEST(zonecheck, AWellJoinedZoneHasNoProblems) {
  zonefixture z({
      {0, {{north, 3001}, {west, 2950}, {south, -1}}},
      {1, {{south, 3000}, {up, 3002, 1, "hatch"}}},
      {2, {{down, 3001, 1, "hatch"}}},
  });
  // Passes because each link inside the zone has a way back, both doors have keywords, and neither
  // the window nor the exit to 2950 counts against the zone.
  EXPECT_TRUE(checkzonelinks(z.wld, zone, 0).empty());
  EXPECT_EQ(zonecheckreport(z.wld, zone), "");
  // With no rooms there is nowhere to start from, and the report must still come back empty.
  zonefixture empty({});
  EXPECT_EQ(zonecheckreport(empty.wld, zone), "");
}

}  // namespace
