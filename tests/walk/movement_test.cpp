// Walking through exits and building rooms on the command screen, in zone 30 with rooms
// 3000-3005. The prompt ">" stands at screen row 1 with the saved cursor after it, and the
// typed command "n" follows it, so messages begin on row 2.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/fatal.h"
#include "core/log.h"
#include "walkscreen.h"

namespace {

using walktest::expecttexts;

class walking : public walktest::zonetest {
 protected:
  tsession session{wld, zone, 5};
  tmudenv& env = session.mudenv;
  troom* here = nullptr;

  void SetUp() override {
    zonetest::SetUp();
    fresh();
  }

  // A fresh console and zone, standing in room 3005 after the prompt and the typed "n".
  void fresh() {
    keys = &console::use_headless();
    logreset();
    forgetdisplaywarnings();
    for (auto& slot : wld) slot.reset();
    session.char_in_room = 5;
    tmudenv::x = 1;
    tmudenv::y = 1;
    for (int slot = 0; slot <= 5; ++slot) addroom(slot, "Room " + std::to_string(3000 + slot));
    here = room_at(wld, 5);
    addexit(*here, 1, 3004);
    env.activate();
    console::cputs(">");
    env.savepos();
    console::cputs("n");
  }

  int roomcount() const {
    int n = 0;
    for (const auto& item : wld) n += item != nullptr;
    return n;
  }

  void expectstanding(int slot) const { EXPECT_EQ(session.char_in_room, slot); }
};

TEST_F(walking, MoveGoesOnlyIntoBuiltRoomsOfTheZone) {
  struct movecase {
    const char* name;
    std::int16_t direction;
    std::optional<std::int32_t> target;  // no exit record when absent
    bool targetpurged;
    std::optional<std::int32_t> storedslot;  // rroomlinked when it disagrees with the target
    int result;
    int slotafter;
    std::vector<std::string> rows;  // from screen row 2
  };
  const std::vector<movecase> cases = {
      {"no exit", 0, std::nullopt, false, std::nullopt, 0, 5, {"You cannot go this way.", ""}},
      {"window exit", 2, -1, false, std::nullopt, 1, 5,
       {"You cannot go this way, this is undefined exit (window).", ""}},
      {"window exit whose stored slot holds a room", 2, -1, false, 1, 1, 5,
       {"You cannot go this way, this is undefined exit (window).", ""}},
      {"empty slot of this zone", 3, 3007, false, std::nullopt, 1, 5,
       {"Room not built, yet or exists in another zone.", ""}},
      {"room of another zone", 4, 2950, false, std::nullopt, 1, 5,
       {"Room not built, yet or exists in another zone.", ""}},
      {"purged room", 5, 3002, true, std::nullopt, 1, 5, {"Room not built, yet or exists in another zone.", ""}},
      {"built room", 0, 3002, false, std::nullopt, 1, 2,
       {"Room 3002 [3002] [INSIDE]", "[ * ]", "Extras: [ * ]", "Exits:", "  None.", ""}},
  };
  for (const movecase& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    if (c.target) addexit(*here, c.direction, *c.target);
    if (c.storedslot) here->dirfield[c.direction]->rroomlinked = *c.storedslot;
    if (c.targetpurged) wld[2].reset();

    EXPECT_EQ(env.move_to_direction(c.direction, session), c.result);

    expecttexts(1, {">n"});
    expecttexts(2, c.rows);
    expectstanding(c.slotafter);
    EXPECT_EQ(roomcount(), c.targetpurged ? 5 : 6);
  }
}

TEST_F(walking, StandingInAnEmptySlotIsFatal) {
  struct fatalcase {
    const char* name;
    std::function<void()> run;
  };
  const fatalcase cases[] = {
      {"move", [&] { env.move_to_direction(1, session); }},
      {"build", [&] { env.createroom(0, session); }},
  };
  for (const fatalcase& c : cases) {
    SCOPED_TRACE(c.name);
    console::use_headless();
    logreset();
    wld[5].reset();
    EXPECT_THROW(c.run(), fatalerror);
    EXPECT_NE(logtext().find("Char in nonexisting room!!!!\n"), std::string::npos);
  }
}

TEST_F(walking, BuildingAsksTwiceAndRefusesWithoutChangingTheZone) {
  struct refusalcase {
    const char* name;
    bool slot199;  // a room stands in the last slot
    std::string keys;
    std::vector<std::string> rows;  // from screen row 2
  };
  const std::string create = "Create new room [3006/(n)o]? ";
  const std::string copy = "Copy what room [3005/(n)one]? ";
  const std::string nofit = "The specified room does not fit in this zone!";
  const std::string nosource = "Cannot copy from nonexisting room";
  const std::vector<refusalcase> cases = {
      {"n to the first question", false, "n\r", {create + "n", ""}},
      {"N to the first question", false, "N\r", {create + "N", ""}},
      {"n to the second question", false, "\rn\r", {create, copy + "n", ""}},
      {"N to the second question", false, "\rN\r", {create, copy + "N", ""}},
      {"a word is read as room 0", false, "no\r", {create + "no", nofit, ""}},
      {"below the zone", false, "2999\r", {create + "2999", nofit, ""}},
      {"above the zone", false, "3200\r", {create + "3200", nofit, ""}},
      {"only five characters are taken", false, "003006\r", {create + "00300", nofit, ""}},
      {"a room already stands there", false, "3002\r", {create + "3002", "That room already exists!", ""}},
      {"the last slot taken: the proposal does not fit", true, "\r",
       {"Create new room [3200/(n)o]? ", nofit, ""}},
      {"the last slot taken: the copy proposal is the highest room", true, "3010\rn\r",
       {"Create new room [3200/(n)o]? 3010", "Copy what room [3199/(n)one]? n", ""}},
      {"copy from an empty slot", false, "\r3050\r", {create, copy + "3050", nosource, ""}},
      {"copy from another zone", false, "\r2999\r", {create, copy + "2999", nosource, ""}},
      {"copy from a word", false, "\rx\r", {create, copy + "x", nosource, ""}},
      {"Esc to the first question", false, "\x1b", {create, ""}},
      {"Esc after typing a number", false, "3006\x1b", {create + "3006", ""}},
      {"Esc to the second question", false, "\r\x1b", {create, copy, ""}},
      {"Esc after typing a source", false, "\r3001\x1b", {create, copy + "3001", ""}},
  };
  for (const refusalcase& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    if (c.slot199) addroom(199, "Far End");
    const int rooms = roomcount();
    troom* const standing = room_at(wld, 2);
    keys->type(c.keys);

    env.createroom(0, session);

    EXPECT_EQ(keys->remaining(), 0u);
    expecttexts(1, {">n"});
    expecttexts(2, c.rows);
    EXPECT_EQ(roomcount(), rooms);
    EXPECT_EQ(room_at(wld, 2), standing);
    EXPECT_EQ(standing->roomname, "Room 3002");
    EXPECT_EQ(here->dirfield[0].get(), nullptr);
    expectstanding(5);
  }
}

TEST_F(walking, BuildingCopiesTheSourceLinksTheExitAndWalksIn) {
  struct buildcase {
    const char* name;
    bool slot199;
    std::int16_t direction;
    std::string keys;
    int newslot;
    int sourceslot;
  };
  const buildcase cases[] = {
      {"both proposals taken", false, 0, "\r\r", 6, 5},
      {"the last slot taken, a free number typed", true, 2, "3010\r\r", 10, 199},
      {"typed numbers with a sign and a blank", false, 4, "+3100\r 3001\r", 100, 1},
      {"the lowest slot of the zone", false, 5, "3000\r3004\r", 0, 4},
  };
  for (const buildcase& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    if (c.slot199) addroom(199, "Far End");
    if (c.newslot == 0) wld[0].reset();
    troom& source = *room_at(wld, c.sourceslot);
    source.roomdescription = "Stone walls.\n";
    source.roomdescription_colors = std::string(13, '\x0b');
    source.sectortype = 3;
    source.roombitv = 9;
    source.roomextra[3] = std::make_unique<troomextra>();
    source.roomextra[3]->keywordlist = "moss";
    std::array<std::optional<std::int32_t>, direction_count> exitsbefore;
    for (int d = 0; d < direction_count; ++d)
      if (source.dirfield[d]) exitsbefore[d] = source.dirfield[d]->roomlinked;
    keys->type(c.keys);

    env.createroom(c.direction, session);

    EXPECT_EQ(keys->remaining(), 0u);
    troom* built = room_at(wld, c.newslot);
    ASSERT_NE(built, nullptr);
    ASSERT_NE(built, &source);
    EXPECT_EQ(built->vnum, 3000 + c.newslot);
    EXPECT_EQ(built->zonenumber, zone);
    EXPECT_EQ(built->wld, &wld);
    EXPECT_EQ(built->roomname, source.roomname);
    EXPECT_EQ(built->roomdescription, "Stone walls.\n");
    EXPECT_EQ(built->roomdescription_colors, source.roomdescription_colors);
    EXPECT_EQ(built->sectortype, 3);
    EXPECT_EQ(built->roombitv, 9);
    ASSERT_NE(built->roomextra[3].get(), nullptr);
    EXPECT_NE(built->roomextra[3].get(), source.roomextra[3].get());
    EXPECT_EQ(built->roomextra[3]->keywordlist, "moss");
    for (int d = 0; d < direction_count; ++d) {
      SCOPED_TRACE(d);
      ASSERT_EQ(built->dirfield[d] != nullptr, exitsbefore[d].has_value());
      if (!exitsbefore[d]) continue;
      EXPECT_NE(built->dirfield[d].get(), source.dirfield[d].get());
      EXPECT_EQ(built->dirfield[d]->roomlinked, *exitsbefore[d]);
    }
    built->roomname = "changed";
    EXPECT_NE(source.roomname, "changed");

    ASSERT_NE(here->dirfield[c.direction].get(), nullptr);
    EXPECT_EQ(here->dirfield[c.direction]->roomlinked, 3000 + c.newslot);
    EXPECT_EQ(here->dirfield[c.direction]->rroomlinked, c.newslot);
    expectstanding(c.newslot);
    // The new room is shown from the saved prompt position on.
    const std::string head = source.roomname + " [" + std::to_string(3000 + c.newslot) + "] [FOREST]";
    EXPECT_EQ(console::text_at(1, 2, static_cast<int>(head.size())), head);
    EXPECT_EQ(console::text_at(1, 3, 16), "[ DARK INDOORS ]");
  }
}

TEST_F(walking, NorthIntoNothingBuildsTheNextRoomAndShowsIt) {
  keys->type("\r\r");
  if (env.move_to_direction(0, session) == 0) env.createroom(0, session);

  // The display begins at the saved prompt position, over the messages and questions
  // written below the prompt, and leaves nothing of them.
  expecttexts(1, {
                     ">n",
                     "Room 3005 [3006] [INSIDE]",
                     "[ * ]",
                     "Extras: [ * ]",
                     "Exits:",
                     "[East ] Room 3004 [3004] ",
                     "",
                 });
  EXPECT_EQ(console::wherex(), 1);
  EXPECT_EQ(console::wherey(), 7);
  EXPECT_EQ(here->dirfield[0]->roomlinked, 3006);
  EXPECT_EQ(room_at(wld, 6)->dirfield[0].get(), nullptr);  // no way back is made
  expectstanding(6);
  EXPECT_EQ(logtext(), "");
}

}  // namespace
