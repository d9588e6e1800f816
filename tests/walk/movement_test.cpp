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
#include "world/zonelinks.h"

namespace {

using walktest::expecttexts;

// Calls move_to_direction and createroom directly on a zone of six rooms, with typed keys waiting
// to answer the questions. Each test then compares the screen rows, the slot the session stands in
// and the rooms and exits of the world table. The console, log, table and session are shared by
// all cases of a test, so the table-driven loops over moves and building call fresh() before each
// case. A result of 0 from move_to_direction is the link between the two calls: it means there is
// no exit record, and building may follow.
class walking : public walktest::zonetest {
 protected:
  tsession session{wld, zone, 5};
  // Refers into session, so session has to stay declared above it: members are initialised in the
  // order of declaration.
  tmudenv& env = session.mudenv;
  // Room 3005, owned by the table. It holds only until slot 5 is emptied, which is why fresh()
  // sets it again.
  troom* here = nullptr;

  void SetUp() override {
    zonetest::SetUp();
    fresh();
  }

  // A fresh console and zone, standing in room 3005 after the prompt and the typed "n".
  void fresh() {
    // Keeps the key queue of the console just set up, so that keys typed by a test reach this
    // console.
    keys = &console::use_headless();
    logreset();
    forgetdisplaywarnings();
    // Empties the whole table, not just slots 0 to 5: an earlier case may have filled slot 100,
    // 199 or all of them, which would change the numbers proposed next.
    for (auto& slot : wld) slot.reset();
    session.char_in_room = 5;
    // These are static members, shared by every tmudenv, so values from an earlier case would
    // otherwise carry over.
    tmudenv::x = 1;
    tmudenv::y = 1;
    for (int slot = 0; slot <= 5; ++slot) addroom(slot, "Room " + std::to_string(3000 + slot));
    here = room_at(wld, 5);
    // The one exit at the start, east to 3004. The building tests use it to show that a copy
    // leaves it behind while the current room keeps it.
    addexit(*here, 1, 3004);
    env.activate();
    console::cputs(">");
    // Saved between the prompt and the typed word, at column 2 of row 1. Saving after the "n"
    // would make it column 3.
    env.savepos();
    console::cputs("n");
  }

  // Gives 6 after fresh(), so a room built or lost by mistake shows as a different count.
  int roomcount() const {
    int n = 0;
    for (const auto& item : wld) n += item != nullptr;
    return n;
  }

  void expectstanding(int slot) const { EXPECT_EQ(session.char_in_room, slot); }
};

// The result tells whether an exit record exists, not whether the walk succeeded: 0 without a
// record, 1 for a window, an unbuilt room or a real move.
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
    // Needs a target in the same case, since the exit record exists only after addexit. With
    // target -1 and stored slot 1, the walk must still be refused: the target number decides, not
    // the slot.
    if (c.storedslot) here->dirfield[c.direction]->rroomlinked = *c.storedslot;
    // Emptied after the exit is made, so the exit still leads to 3002 when slot 2 holds nothing.
    if (c.targetpurged) wld[2].reset();

    EXPECT_EQ(env.move_to_direction(c.direction, session), c.result);

    expecttexts(1, {">n"});
    expecttexts(2, c.rows);
    expectstanding(c.slotafter);
    // Five only where the case itself purged a room; walking neither builds nor removes one.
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
    // Clears the log for each case, so the message found below is its own and not the one left by
    // "move".
    logreset();
    // The session still stands in slot 5. On the second round the slot is already empty and the
    // reset changes nothing.
    wld[5].reset();
    EXPECT_THROW(c.run(), fatalerror);
    EXPECT_NE(logtext().find("Char in nonexisting room!!!!\n"), std::string::npos);
  }
}

// Covers each way out of the two questions. Enter alone accepts the proposed number, so keys
// beginning with "\r" reach the copy question. An n answers at once only while nothing is typed:
// "3\bn" refuses, "3n" is read as a faulty number. "003006" is cut to "00300", which is 300 and
// below the zone.
TEST_F(walking, BuildingAsksTwiceAndRefusesWithoutChangingTheZone) {
  struct refusalcase {
    const char* name;
    int filled;  // rooms added: 1 in the last slot, 2 in every slot
    std::string keys;
    std::vector<std::string> rows;  // from screen row 2
  };
  const std::string create = "Create new room [3006/(n)o]? ";
  const std::string copy = "Copy what room [3005/(n)one]? ";
  const std::string nofit = "The specified room does not fit in this zone!";
  const std::string nosource = "Cannot copy from nonexisting room";
  const std::vector<refusalcase> cases = {
      {"n to the first question answers at once", 0, "n", {create + "n", ""}},
      {"N to the first question answers at once", 0, "N", {create + "N", ""}},
      {"a word is no number", 0, "yes\r", {create + "yes", "'yes' is not a room number.", ""}},
      {"an n after a digit is no answer", 0, "3n\r", {create + "3n", "'3n' is not a room number.", ""}},
      {"n after erasing what was typed answers", 0, "3\bn", {create + "n", ""}},
      {"a typo is no number", 0, "3006x\r", {create + "3006x", "'3006x' is not a room number.", ""}},
      {"below the zone", 0, "2999\r", {create + "2999", nofit, ""}},
      {"above the zone", 0, "3200\r", {create + "3200", nofit, ""}},
      {"only five characters are taken", 0, "003006\r", {create + "00300", nofit, ""}},
      {"a room already stands there", 0, "3002\r", {create + "3002", "That room already exists!", ""}},
      {"every number taken", 2, "", {"Zone 30 is full: it has no free room number.", ""}},
      {"the last slot taken: the copy proposal is the highest room", 1, "3010\r\x1b",
       {"Create new room [3006/(n)o]? 3010", "Copy what room [3199/(n)one]? ", ""}},
      {"copy from an empty slot", 0, "\r3050\r", {create, copy + "3050", nosource, ""}},
      {"copy from another zone", 0, "\r2999\r", {create, copy + "2999", nosource, ""}},
      {"copy from a word", 0, "\rx\r", {create, copy + "x", "'x' is not a room number.", ""}},
      {"Esc to the first question", 0, "\x1b", {create, ""}},
      {"Esc after typing a number", 0, "3006\x1b", {create + "3006", ""}},
      {"Esc to the second question", 0, "\r\x1b", {create, copy, ""}},
      {"Esc after typing a source", 0, "\r3001\x1b", {create, copy + "3001", ""}},
  };
  for (const refusalcase& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    if (c.filled == 1) addroom(199, "Far End");
    if (c.filled == 2)
      for (int slot = 6; slot < worldsize; ++slot) addroom(slot, "Room " + std::to_string(3000 + slot));
    // Counted after the filler rooms are added, so the comparison holds for 6, 7 or a full table.
    const int rooms = roomcount();
    // The count alone would miss a room replaced in its slot, as typing 3002 might do; the address
    // and name show that the same room still stands there.
    troom* const standing = room_at(wld, 2);
    keys->type(c.keys);

    env.createroom(0, session);

    // Each question must take exactly its own keys. The full zone has none typed, because it is
    // refused before any question.
    EXPECT_EQ(keys->remaining(), 0u);
    expecttexts(1, {">n"});
    expecttexts(2, c.rows);
    EXPECT_EQ(roomcount(), rooms);
    EXPECT_EQ(room_at(wld, 2), standing);
    EXPECT_EQ(standing->roomname, "Room 3002");
    // A refusal at the second question comes after a number was accepted, yet no exit north may
    // have been made by then.
    EXPECT_EQ(here->dirfield[0].get(), nullptr);
    expectstanding(5);
  }
}

// The new room takes the template's name, description, sector, flags and extras, not its
// exits (they lead from where the template stands): it has one exit, back to the room it
// was built from, as dig makes it.
TEST_F(walking, BuildingCopiesTheTemplateWithoutItsExitsAndJoinsBothWays) {
  struct buildcase {
    const char* name;
    bool slot199;
    int emptied;  // a slot emptied first, or -1
    std::int16_t direction;
    std::string keys;
    int newslot;
    int sourceslot;
  };
  // The new slot is the number less 3000: "+3100" gives slot 100 and " 3001" copies from slot 1,
  // both exactly the five characters a question takes. With slot 199 filled, Enter at the copy
  // question takes 3199; with slot 2 emptied, Enter at the first takes 3002.
  const buildcase cases[] = {
      {"both proposals taken: the current room, its exit east left behind", false, -1, 0, "\r\r", 6, 5},
      {"the last slot taken, a free number typed", true, -1, 2, "3010\r\r", 10, 199},
      {"typed numbers with a sign and a blank", false, -1, 4, "+3100\r 3001\r", 100, 1},
      {"the lowest slot of the zone", false, 0, 5, "3000\r3004\r", 0, 4},
      {"the lowest free number is proposed, below the highest room", false, 2, 3, "\r\r", 2, 5},
  };
  for (const buildcase& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    if (c.slot199) addroom(199, "Far End");
    if (c.emptied >= 0) wld[static_cast<std::size_t>(c.emptied)].reset();
    // Looked up only after slots are filled and emptied, since source slot 199 does not exist
    // before that.
    troom& source = *room_at(wld, c.sourceslot);
    source.roomdescription = "Stone walls.\n";
    // One colour byte for each of the 13 characters of the description, its line break included.
    source.roomdescription_colors = std::string(13, '\x0b');
    source.sectortype = 3;
    source.roombitv = 9;
    // Placed in slot 3 rather than the first, so the copy must keep an extra at its own position.
    source.roomextra[3] = std::make_unique<troomextra>();
    source.roomextra[3]->keywordlist = "moss";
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
    // Each room owns its extras, so the copy needs an object of its own with the same words.
    EXPECT_NE(built->roomextra[3].get(), source.roomextra[3].get());
    EXPECT_EQ(built->roomextra[3]->keywordlist, "moss");
    const int back = oppositedirection(c.direction);
    for (int d = 0; d < direction_count; ++d) {
      SCOPED_TRACE(d);
      // Stops the test if the way back is missing, before the checks below follow that pointer.
      ASSERT_EQ(built->dirfield[d] != nullptr, d == back);
    }
    // Matters most when building west: the way back is then east, where the template 3005 has its
    // own exit to 3004. Only the target tells the new exit from a copied one.
    EXPECT_EQ(built->dirfield[back]->roomlinked, 3005);
    EXPECT_EQ(built->dirfield[back]->rroomlinked, 5);
    EXPECT_EQ(built->dirfield[back]->keynumber, -1);
    built->roomname = "changed";
    EXPECT_NE(source.roomname, "changed");

    ASSERT_NE(here->dirfield[c.direction].get(), nullptr);
    EXPECT_EQ(here->dirfield[c.direction]->roomlinked, 3000 + c.newslot);
    EXPECT_EQ(here->dirfield[c.direction]->rroomlinked, c.newslot);
    EXPECT_EQ(here->dirfield[c.direction]->keynumber, -1);
    // No case builds east, so this exit is never the one being replaced.
    ASSERT_NE(here->dirfield[1].get(), nullptr) << "the current room keeps its exits";
    EXPECT_EQ(here->dirfield[1]->roomlinked, 3004);
    expectstanding(c.newslot);
    // The new room is shown from the saved prompt position on.
    const std::string head = source.roomname + " [" + std::to_string(3000 + c.newslot) + "] [FOREST]";
    EXPECT_EQ(console::text_at(1, 2, static_cast<int>(head.size())), head);
    EXPECT_EQ(console::text_at(1, 3, 16), "[ DARK INDOORS ]");
  }
}

TEST_F(walking, NorthIntoNothingBuildsTheNextRoomAndShowsIt) {
  keys->type("\r\r");
  // Building follows only on 0, as no exit leads north; on any other result the two Enters would
  // stay unread and no room would appear.
  if (env.move_to_direction(0, session) == 0) env.createroom(0, session);

  // The display begins at the saved prompt position, over the messages and questions
  // written below the prompt, and leaves nothing of them.
  expecttexts(1, {
                     ">n",
                     "Room 3005 [3006] [INSIDE]",
                     "[ * ]",
                     "Extras: [ * ]",
                     "Exits:",
                     "[South] Room 3005 [3005] ",  // the way back, not the copy's exit east
                     "",
                 });
  EXPECT_EQ(console::wherex(), 1);
  // The room takes rows 2 to 6, which leaves the cursor at the start of row 7.
  EXPECT_EQ(console::wherey(), 7);
  EXPECT_EQ(here->dirfield[0]->roomlinked, 3006);
  expectstanding(6);
  EXPECT_EQ(logtext(), "");
}

// "n" at the copy question builds a blank room, as dig does, joined both ways; "N" too.
TEST_F(walking, NoneAtTheCopyQuestionBuildsABlankRoom) {
  // The Enter accepts 3006; the n or N then answers the copy question without an Enter of its own.
  for (const char* none : {"\rn", "\rN"}) {
    SCOPED_TRACE(none);
    fresh();
    // Set on the current room, and the same 3 and 9 are expected of the blank room below, though
    // nothing was chosen to copy.
    here->sectortype = 3;
    here->roombitv = 9;
    keys->type(none);

    env.createroom(0, session);

    EXPECT_EQ(keys->remaining(), 0u);
    const troom* built = room_at(wld, 6);
    walktest::expectunfinished(built, 3006, 3, 9, 2);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->dirfield[2]->roomlinked, 3005);
    EXPECT_EQ(here->dirfield[0]->roomlinked, 3006);
    expectstanding(6);
  }
}

}  // namespace
