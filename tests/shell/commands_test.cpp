// The commands of the command screen in whole runs: goto, look, the movement words, the
// refusals, purge and the room editor hand-over. Runs start in room 3005, whose display
// fills the window, so every later line is written at the bottom: the typed command, its
// output, then the prompt on row 23. Screen rows are 1-based absolute.
#include <gtest/gtest.h>

#include "shell/scenario.h"

namespace {

using namespace scenario;
using rowlist = std::vector<std::string>;

using commands_test = zone30dir;

const rowlist gatehouse_display = {"Gatehouse [3000] [INSIDE]", "[ * ]", "A small gatehouse.", "Extras: [ * ]",
                                   "Exits:", "[North] Courtyard [3001]", "[East ] Hall of Echoes [3005]", "", ">"};

rowlist after(std::initializer_list<std::string> head, const rowlist& rest) {
  rowlist out(head);
  out.insert(out.end(), rest.begin(), rest.end());
  return out;
}

TEST_F(commands_test, CommandsWriteTheirMessagesAndDisplays) {
  const struct {
    script keys;
    rowlist tail;
  } cases[] = {
      {{"goto 2999\r"}, {">goto 2999", "You cannot travel out of the zone.", ">"}},
      {{"goto 3200\r"}, {">goto 3200", "You cannot travel out of the zone.", ">"}},
      {{"goto abc\r"}, {">goto abc", "'abc' is not a room number.", ">"}},
      {{"goto 3001x\r"}, {">goto 3001x", "'3001x' is not a room number.", ">"}},
      {{"goto 3001 now\r"},
       {">goto 3001 now", "Courtyard [3001] [CITY]", "[ * ]", "A quiet courtyard.", "Extras: [ * ]", "Exits:",
        "[South] Gatehouse [3000]", "", ">"}},
      {{"goto 3003\r"}, {">goto 3003", "This room does not exist.", ">"}},
      {{"goto\r"}, {">goto", "Go where?", ">"}},
      {{"g 3001\r"},
       {">g 3001", "Courtyard [3001] [CITY]", "[ * ]", "A quiet courtyard.", "Extras: [ * ]", "Exits:",
        "[South] Gatehouse [3000]", "", ">"}},
      {{"look n\r"}, {">look n", "A gate stands north.", "", ">"}},
      {{"LOOK N\r"}, {">LOOK N", "A gate stands north.", "", ">"}},
      {{"look s\r"}, {">look s", "The road leads south.", "", ">"}},  // the direction before "sign"
      {{"look sig\r"}, {">look sig", "The sign reads: welcome.", "", ">"}},
      {{"look bo\r"}, {">look bo", "The sign reads: welcome.", "", ">"}},  // second keyword
      {{"l che\r"}, {">l che", "A dusty chest.", "", ">"}},
      {{"look w\r"}, {">look w", "You see nothing special that way.", ">"}},
      {{"look foo bar\r"}, {">look foo bar", "You cannot see any foo bars here.", ">"}},
      {{"look chests\r"}, {">look chests", "You cannot see any chestss here.", ">"}},
      {{"goto 3002\r", "look\r"},
       {">look", "Well [3002] [INSIDE]", "[ * ]", "A deep well.", "Extras: [ * ]", "Exits:", "  None.", ">"}},
      {{"q\r"}, {">q", "You must type whole 'quit' to quit :)", ">"}},
      {{"qui\r"}, {">qui", "You must type whole 'quit' to quit :)", ">"}},
      {{"quitx\r"}, {">quitx", "Huh?!?", ">"}},
      {{"xyzzy\r"}, {">xyzzy", "Huh?!?", ">"}},
      {{"n foo 3\r"}, after({">n foo 3"}, gatehouse_display)},  // words after a direction are ignored
      {{"e\r", "n"}, {">e", "You cannot go this way.", "Create new room [3003/(n)o]? n", ">"}},
  };
  for (const auto& c : cases) {
    from("3005", c.keys);
    EXPECT_EQ(tail(static_cast<int>(c.tail.size())), c.tail) << c.keys.front().text;
  }
}

// Room numbers end at 65534: the start room, goto, building and the room number field all
// refuse 65535 in zone 655, whose 200 slots run beyond it.
TEST_F(commands_test, RoomNumbersEndAt65534EverywhereTheyAreMade) {
  // Last's display fills the window, so every later message stands on the bottom rows above
  // the prompt.
  write("655.wld", record(65500, "First", "f\n", "0", 0) + record(65534, "Last", hall_description(), "0", 0) + "$\n");
  const struct {
    script keys;
    std::vector<std::string> shown;
  } cases[] = {
      {{"65535\r"}, {"Start in what room? 65535", "Room does not exist"}},
      {{"65534\r", "goto 65535\r"}, {">goto 65535", "You cannot travel out of the zone."}},
      {{"65534\r", "n\r", "65535\r"},
       {"You cannot go this way.", "Create new room [65501/(n)o]? 65535", "The specified room does not fit in this zone!"}},
      {{"65534\r", "s\r", "65533\r", "\r", "edit\r"}, {"Room number: 65533"}},
      {{"65534\r", "edit\r", "\r", "65535\r"}, {"Room 65535 is outside zone 655."}},
  };
  for (const auto& c : cases) {
    script all = {"655\r"};
    all.insert(all.end(), c.keys.begin(), c.keys.end());
    ASSERT_FALSE(run(all)) << "the run ended";
    for (const std::string& text : c.shown)
      EXPECT_TRUE(shows(text)) << c.keys.back().text << ": " << text << "\n" << ::testing::PrintToString(rows(1, 23));
  }
}

TEST_F(commands_test, PurgeTakesTheRoomAwayAndMovesToTheLowestRoomLeft) {
  const struct {
    script keys;
    rowlist tail;
  } cases[] = {
      // "n": the hall is still there.
      {{"purge\rn", "look n\r"},
       {">purge", "Are you sure you want to purge this room [Y/n]?", ">look n", "A gate stands north.", "", ">"}},
      // Enter is yes; the lowest room is 3000. Its exit east to the hall is kept ("n" to the
      // question about the exits that lead in) and now leads to nothing...
      {{"purge\r\rn"},
       {"Are you sure you want to purge this room [Y/n]?", "1 exit leads here. Remove it too [Y/n]?", "Room 3005 purged.", "Gatehouse [3000] [INSIDE]", "[ * ]",
        "A small gatehouse.", "Extras: [ * ]", "Exits:", "[North] Courtyard [3001]",
        "[East ] >>Unbuilded room<< [3005]", "", ">"}},
      // ... or goes with the hall (Enter).
      {{"purge\r\r\r"},
       {"Are you sure you want to purge this room [Y/n]?", "1 exit leads here. Remove it too [Y/n]?", "Room 3005 purged.", "Gatehouse [3000] [INSIDE]", "[ * ]",
        "A small gatehouse.", "Extras: [ * ]", "Exits:", "[North] Courtyard [3001]", "", ">"}},
      // Purging the lowest room leads to the next one up.
      {{"goto 3000\r", "purge\ryn"},
       {"Are you sure you want to purge this room [Y/n]?", "2 exits lead here. Remove them too [Y/n]?", "Room 3000 purged.", "Courtyard [3001] [CITY]", "[ * ]",
        "A quiet courtyard.", "Extras: [ * ]", "Exits:", "[South] >>Unbuilded room<< [3000]", "", ">"}},
      {{"goto 3000\r", "purge\ryy", "goto 3000\r"}, {">goto 3000", "This room does not exist.", ">"}},
      // Esc at either question purges nothing.
      {{"purge\r\x1b", "look n\r"},
       {">purge", "Are you sure you want to purge this room [Y/n]?", ">look n", "A gate stands north.", "", ">"}},
      {{"goto 3000\r", "purge\r\r\x1b", "x\r"}, {"2 exits lead here. Remove them too [Y/n]?", ">x", "Huh?!?", ">"}},
  };
  for (const auto& c : cases) {
    from("3005", c.keys);
    EXPECT_EQ(tail(static_cast<int>(c.tail.size())), c.tail) << c.keys.front().text;
  }
}

// The command line takes the punctuation of names: find and look reach them as typed.
TEST_F(commands_test, FindAndLookTakePunctuation) {
  write("30.wld", record(3000, "Gatehouse", "A small gatehouse.\n", "0", 0, {},
                         {{"iron-bound chest", "A heavy chest.\n"}}) +
                      record(3001, "The Clerics' Guild", "Robes hang here.\n", "0", 0) + "$\n");
  const struct {
    script keys;
    std::string shown;
  } cases[] = {
      {{"find clerics' guild\r"}, "The Clerics' Guild"},
      {{"look iron-bound\r"}, "A heavy chest."},
  };
  for (const auto& c : cases) {
    from("3000", c.keys);
    EXPECT_TRUE(shows(c.shown)) << c.shown << "\n" << ::testing::PrintToString(rows(1, 25));
  }
}

TEST_F(commands_test, TheOnlyRoomIsNotPurged) {
  write("31.wld", record(3100, "Alone", hall_description(), "0", 0) + "$\n");
  // No question is asked: "qui" is the next command.
  ASSERT_FALSE(run({"31\r", "3100\r", "purge\r", "qui\r"}));
  EXPECT_EQ(tail(5), (rowlist{">purge", "You cannot purge the last room of the zone.", ">qui",
                              "You must type whole 'quit' to quit :)", ">"}));
}

TEST_F(commands_test, RoomEditorOpensOnTheCurrentRoom) {
  const struct {
    script keys;
    const char* header;
  } cases[] = {
      {{"ed\r"}, "Room number: 3005"},
      {{"olc\r"}, "Room number: 3005"},
      {{std::uint16_t{0x3D00}}, "Room number: 3005"},
      {{"goto 3000\r", "purge\ryy", "edit\r"}, "Room number: 3001"},
      {{"goto 3002\r", "edit\r"}, "Room number: 3002"},
  };
  for (const auto& c : cases) {
    from("3005", c.keys);
    EXPECT_EQ(console::text_at(3, 2, 17), c.header) << c.keys.front().text;
  }
}

// The room editor may give the room a free number of the zone, which moves it to another
// slot; the command screen must follow it there.
TEST_F(commands_test, CommandScreenFollowsARenumberedRoom) {
  const std::uint16_t f3 = 0x3D00, esc = 0x011B;
  const script openers[] = {{"edit\r"}, {f3}};
  for (const script& open : openers) {
    script keys = open;
    keys.insert(keys.end(), {"\r", "3010\r", esc, "look n\r", "goto 3005\r"});
    from("3005", keys);
    EXPECT_EQ(tail(6), (rowlist{">look n", "A gate stands north.", "", ">goto 3005", "This room does not exist.", ">"}))
        << open.front().text;
  }
}

TEST_F(commands_test, EditShowsTheRoomAgainOnReturn) {
  from("3005", {"goto 3002\r", "edit\r", std::uint16_t{0x011B}});
  EXPECT_EQ(tail(10), (rowlist{"Exits:", "  None.", ">edit", "Well [3002] [INSIDE]", "[ * ]", "A deep well.",
                               "Extras: [ * ]", "Exits:", "  None.", ">"}));
}

}  // namespace
