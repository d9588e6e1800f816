// The builder's commands on the command screen of zone 30: dig, link, unlink, the question
// purge asks about exits that lead in, and the place of the new words in the command list.
// Messages begin on screen row 2 (the cursor stands on row 1 when a command runs).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "walk/buildcommands.h"
#include "walk/commands.h"
#include "walk/interpreter.h"
#include "walkscreen.h"
#include "world/zonelinks.h"

namespace {

using walktest::expecttexts;

// The values index a room's dirfield array, so their order has to stay that of the stored
// directions. The enum is unscoped so that a name converts to an index without a cast.
enum : int { north, east, south, west, up, down };

// Rooms 3000-3003; the builder stands in 3001, whose exits are north to 3002 (and back) and
// east through a window.
class building : public walktest::standingtest {
 protected:
  // A slot is the room number less 3000. The sector 3 and the flags 9 are set on the builder's
  // room so that the dig test can tell copied values from defaults; the target -1 makes the exit
  // east a window.
  void SetUp() override {
    standingtest::SetUp();
    for (int slot = 0; slot <= 3; ++slot) addroom(slot, "Room " + std::to_string(3000 + slot));
    troom& here = *room_at(wld, 1);
    here.sectortype = 3;
    here.roombitv = 9;
    addexit(here, north, 3002);
    addexit(*room_at(wld, 2), south, 3001);
    addexit(here, east, -1);
  }

  // Gives null where the room has no exit that way. The room itself must exist, because the slot
  // is dereferenced without a check; the pointer stays owned by the room.
  tdirfield* exit(int slot, int direction) { return room_at(wld, slot)->dirfield[direction].get(); }
  int roomcount() const {
    int n = 0;
    for (const auto& item : wld) n += item != nullptr;
    return n;
  }
};

TEST(builderwords, NewWordsComeAfterHelpAndKeepEveryOldAbbreviation) {
  std::vector<std::string> words;
  for (const commandentry& command : cmdlist) words.emplace_back(command.name);
  // The order is part of the test. Each selection expected below is the first word in this list
  // that begins with what was typed, so "d" stays with down and "l" with look, while "di" and "li"
  // reach the newer words. Moving link behind links would make "link" select links.
  EXPECT_EQ(words, (std::vector<std::string>{"!", "down", "east", "goto", "north", "qui", "quit", "south", "up",
                                             "west", "look", "edit", "olc", "purge", "help", "dig", "link",
                                             "unlink", "rooms", "find", "links", "map", "zcheck", "zones"}));
  const struct {
    const char* typed;
    const char* command;  // the word of the command it selects, "" for none
  } cases[] = {
      {"d", "down"},      {"di", "dig"},     {"dig n 3010", "dig"}, {"l", "look"},
      {"li", "link"},     {"link", "link"},  {"links", "links"},    {"linkss", ""},
      {"u", "up"},        {"un", "unlink"},  {"r", "rooms"},        {"f", "find"},
      {"m", "map"},       {"z", "zcheck"},   {"ZCHECK", "zcheck"},  {"h", "help"},
      {"zo", "zones"},    {"zones", "zones"}, {"zonesx", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(walktest::selected(c.typed), c.command) << c.typed;
  }
}

TEST(builderwords, DirectionsAreAbbreviatedAsLookTakesThem) {
  // The first word alone counts, in either case, and may be cut short but not run on: "norther" is
  // longer than north and gives -1, as does an empty text.
  const struct {
    const char* text;
    int direction;
  } cases[] = {{"n", north}, {"E", east}, {"so", south}, {"west 3010", west}, {"u", up},
               {"d", down},  {"x", -1},   {"", -1},      {"norther", -1}};
  for (const auto& c : cases) EXPECT_EQ(parsedirection(c.text), c.direction) << c.text;
}

TEST_F(building, DigBuildsAnUnfinishedRoomWithExitsBothWays) {
  EXPECT_EQ(exec("dig w"), 1);
  expecttexts(2, {"New room 3004: the exit west leads there and its exit east leads back."});
  troom* fresh = room_at(wld, 4);
  // Slots 0 to 3 are taken, so the new room is 3004. The 3 and the 9 are the sector and flags that
  // SetUp gave the current room. An exit holds its target twice, as the room number in roomlinked
  // and as the slot in rroomlinked, and both have to agree.
  walktest::expectunfinished(fresh, 3004, 3, 9, east);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(exit(1, west)->roomlinked, 3004);
  EXPECT_EQ(exit(1, west)->rroomlinked, 4);
  EXPECT_EQ(exit(4, east)->roomlinked, 3001);
  EXPECT_EQ(exit(4, east)->rroomlinked, 1);
  EXPECT_TRUE(fresh->triggers.empty());
  EXPECT_EQ(session.char_in_room, 1) << "dig does not walk";

  // A new console puts the cursor back at the top, so the second message is again expected on row
  // 2.
  console::use_headless();
  EXPECT_EQ(exec("di u 3150"), 1);
  expecttexts(2, {"New room 3150: the exit up leads there and its exit down leads back."});
  EXPECT_EQ(exit(150, down)->roomlinked, 3001);
}

// A room dug in a tbaMUD zone is written as its file writes rooms, with all four flag words.
TEST_F(building, DigTakesTheFormsAndAllFlagWordsOfTheCurrentRoom) {
  troom& here = *room_at(wld, 1);
  here.forms.sixfield = true;
  here.forms.crlf = true;
  here.morebitv = {1, 2, 4};
  // Set so that the check below can fail: a room copied whole would bring this trigger along.
  here.triggers = {1200};
  EXPECT_EQ(exec("dig w"), 1);
  troom& fresh = *room_at(wld, 4);
  EXPECT_TRUE(fresh.forms.sixfield);
  EXPECT_TRUE(fresh.forms.crlf);
  EXPECT_EQ(fresh.morebitv, here.morebitv);
  EXPECT_TRUE(fresh.triggers.empty()) << "the triggers are the current room's own";
  EXPECT_TRUE(fresh.source.empty());
}

TEST_F(building, DigTakesTheLowestFreeNumber) {
  // Room 3000 is below the builder's own room, so the test tells the lowest free number of the
  // zone from the next one above the current room.
  wld[0].reset();
  EXPECT_EQ(exec("dig s"), 1);
  EXPECT_NE(room_at(wld, 0), nullptr);
  EXPECT_EQ(exit(1, south)->roomlinked, 3000);
}

TEST_F(building, RefusalsChangeNothing) {
  const struct {
    const char* line;
    const char* message;
  } cases[] = {
      {"dig", "Dig which way? (dig <direction> [<number>])"},
      {"dig x", "'x' is not a direction (north, east, south, west, up, down)."},
      {"dig n", "There is already an exit north (to room 3002)."},
      {"dig e", "There is already an exit east (a window)."},
      {"dig s 3003", "Room 3003 already exists."},
      {"dig s 3200", "Room 3200 is outside zone 30."},
      {"dig s 2999", "Room 2999 is outside zone 30."},
      {"dig s abc", "'abc' is not a room number."},
      {"link", "Link which way, to what room? (link <direction> <number>)"},
      {"link s", "Link which way, to what room? (link <direction> <number>)"},
      {"link q 3003", "'q' is not a direction (north, east, south, west, up, down)."},
      {"link s 3010", "Room 3010 does not exist."},
      {"link s 3300", "Room 3300 is outside zone 30."},
      {"link n 3003", "There is already an exit north (to room 3002)."},
      {"link w 3003", "Room 3003 already has an exit east (to room 3000)."},
      {"unlink", "Unlink which way? (unlink <direction>)"},
      {"unlink w", "There is no exit west."},
      {"unlink 3", "'3' is not a direction (north, east, south, west, up, down)."},
  };
  // This exit takes up the direction in which "link w 3003" would need its way back, so that the
  // command is refused because of the far room although the near side is free.
  addexit(*room_at(wld, 3), east, 3000);
  for (const auto& c : cases) {
    console::use_headless();
    EXPECT_EQ(exec(c.line), 1) << c.line;
    expecttexts(2, {c.message});
    // A refused command must not leave half of its work behind. The count shows a room dug before
    // the refusal, and the exits of both joined rooms show a link made or removed on one side.
    EXPECT_EQ(roomcount(), 4) << c.line;
    EXPECT_EQ(exit(1, north)->roomlinked, 3002) << c.line;
    EXPECT_EQ(exit(1, east)->roomlinked, -1) << c.line;
    EXPECT_EQ(exit(1, south), nullptr) << c.line;
    EXPECT_EQ(exit(2, south)->roomlinked, 3001) << c.line;
    EXPECT_EQ(exit(2, north), nullptr) << c.line;
  }
}

TEST(builderzone, DigInAFullZoneIsRefused) {
  console::use_headless();
  wld_table wld{};
  // Fills all slots of the table, so no number is left for dig to take. The fixture is not used
  // here because its zone has free numbers.
  for (int slot = 0; slot < worldsize; ++slot) wld[slot] = std::make_unique<troom>(3000 + slot, 30, &wld);
  tsession session{wld, 30, 0};
  EXPECT_EQ(session.mudenv.execcmd("dig n", session), 1);
  expecttexts(2, {"Zone 30 is full: it has no free room number."});
  EXPECT_EQ(room_at(wld, 0)->dirfield[north], nullptr);
}

TEST_F(building, LinkJoinsTwoRoomsBothWays) {
  EXPECT_EQ(exec("link s 3003"), 1);
  expecttexts(2, {"Linked: south to room 3003, and north from there back here."});
  EXPECT_EQ(exit(1, south)->roomlinked, 3003);
  EXPECT_EQ(exit(1, south)->rroomlinked, 3);
  EXPECT_EQ(exit(3, north)->roomlinked, 3001);
  EXPECT_EQ(exit(3, north)->rroomlinked, 1);
  EXPECT_EQ(classifyexit(wld, zone, 1, south), exitkind::twoway);
}

TEST_F(building, UnlinkRemovesTheWayStraightBackToo) {
  EXPECT_EQ(exec("unlink n"), 1);
  expecttexts(2, {"The exit north is removed, and so is the exit south of room 3002 back here."});
  EXPECT_EQ(exit(1, north), nullptr);
  EXPECT_EQ(exit(2, south), nullptr);

  // A way back in another direction, and a window, are only this room's exit.
  addexit(*room_at(wld, 1), west, 3003);
  // Room 3003 leads back by north, while the opposite of west is east. The two exits are therefore
  // no pair, and "unlink w" must leave the one in 3003 alone.
  addexit(*room_at(wld, 3), north, 3001);
  for (const char* line : {"unlink w", "unlink e"}) {
    console::use_headless();
    EXPECT_EQ(exec(line), 1);
    // Character 7 of the line is the direction letter, right after "unlink" and the blank.
    expecttexts(2, {std::string("The exit ") + (line[7] == 'w' ? "west" : "east") + " is removed."});
  }
  EXPECT_EQ(exit(1, west), nullptr);
  EXPECT_EQ(exit(1, east), nullptr);
  EXPECT_EQ(exit(3, north)->roomlinked, 3001);
}

// Keys from a script; the screen's row 3 is kept as it stood at each key read.
struct snapshotting : console::headless {
  std::vector<std::string> row3;
  std::uint16_t wait_key() override {
    // The row is copied before the key is handed over, so entry 0 shows the screen at the first
    // question and entry 1 at the second.
    row3.push_back(walktest::padded(console::row_text(3)));
    return headless::wait_key();
  }
};

TEST_F(building, PurgeAsksWhetherToRemoveTheExitsThatLeadIn) {
  const struct {
    const char* name;
    // The first key confirms the purge itself and the second answers the question about the exits,
    // where Enter counts as yes.
    const char* answers;
    bool removed;
  } cases[] = {{"Enter", "\r\r", true}, {"yes", "\ry", true}, {"no", "\rn", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The case before has purged the builder's room, so it is built again with its exit north. The
    // three exits that lead in are then set anew, one from each other room, which gives the count
    // of 3 in the question.
    if (!room_at(wld, 1)) {
      addroom(1, "Room 3001");
      addexit(*room_at(wld, 1), north, 3002);
    }
    addexit(*room_at(wld, 0), east, 3001);
    addexit(*room_at(wld, 2), south, 3001);
    addexit(*room_at(wld, 3), up, 3001);
    session.char_in_room = 1;
    console::reset();
    auto script = std::make_unique<snapshotting>();
    // The console takes over ownership of the backend, so this reference stays usable as long as
    // that backend is installed. It hides the fixture's own member of the same name.
    snapshotting& keys = *script;
    console::set_backend(std::move(script));
    keys.type(c.answers);
    EXPECT_EQ(exec("purge"), 1);
    EXPECT_EQ(room_at(wld, 1), nullptr);
    // Stops the test when the number of key reads is wrong, since the next line indexes the second
    // entry.
    ASSERT_EQ(keys.row3.size(), 2u);
    EXPECT_EQ(keys.row3[1], walktest::padded("3 exits lead here. Remove them too [Y/n]? "));
    for (auto [slot, direction] : {std::pair{0, east}, {2, south}, {3, up}})
      EXPECT_EQ(exit(slot, direction) == nullptr, c.removed) << slot;
    EXPECT_EQ(exit(2, north), nullptr);
    EXPECT_EQ(session.char_in_room, 0);
  }
}

TEST_F(building, PurgeAsksNothingMoreWhenNoExitLeadsIn) {
  exec("unlink n");
  // Unlinking has removed the exit of room 3002 as well, the last one that led here. One key is
  // supplied and must be used up; the fixture's pointer is renewed along with the console.
  keys = &console::use_headless();
  keys->type("\r");
  EXPECT_EQ(exec("purge"), 1);
  EXPECT_EQ(room_at(wld, 1), nullptr);
  EXPECT_EQ(keys->remaining(), 0u);
  EXPECT_EQ(session.char_in_room, 0);
}

TEST(builderwords, TheIncomingQuestionCountsItsExits) {
  EXPECT_EQ(incomingquestion(1), "1 exit leads here. Remove it too [Y/n]? ");
  EXPECT_EQ(incomingquestion(2), "2 exits lead here. Remove them too [Y/n]? ");
}

}  // namespace
