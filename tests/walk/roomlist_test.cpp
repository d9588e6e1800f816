// The full-screen room lists of zone 30 (rooms, find, links, zcheck): their rows as exact
// cells and colours, the keys that choose a row, Enter going to a room, Esc giving the
// command screen back as it was. Rows and columns are 1-based screen positions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "walk/roomlist.h"
#include "walk/zonelists.h"
#include "walkscreen.h"

namespace {

using walktest::expectrows;
using walktest::row;
using walktest::span;

// Tests the room lists at three depths on a headless console. The builders (roomslist, findlist,
// linkslist, zchecklist) give a title, a count and a function that makes one row on request;
// drawroomlist paints such a list, runroomlist reads keys until Enter or Esc, and exec runs the
// typed command around both. Each test starts from the fixture's three rooms and alters them
// before building its list. Keys must be queued before a list runs, because a read past the
// script's end throws.
enum : int { north, east, south, west, up, down };

// A run of the double horizontal border glyph. Callers choose the width that brings a border to 80
// cells: 2 + 18 + 59 + 1 for the title row of zone 30.
std::string line(int width) { return std::string(static_cast<std::size_t>(width), '\xCD'); }

// Three rooms whose exits cover the cases the lists tell apart: two-way, one-way, missing target,
// another zone and no target. The session stands in slot 1, so commands that work on the current
// room work on 3001.
class lists : public walktest::standingtest {
 protected:

  // 3000 Gatehouse (city) <-> 3001 Long Hall; 3001 east leads to the missing 3009, south
  // to 2950 (another zone); 3002 Cellar is reached one-way by 3001's down exit.
  void SetUp() override {
    standingtest::SetUp();
    troom& gate = addroom(0, "Gatehouse");
    gate.sectortype = 1;
    troom& hall = addroom(1, "Long Hall");
    troom& cellar = addroom(2, "Cellar");
    // A number without a sector name, which the list shows as INVALID; zcheck does not count it as
    // a problem.
    cellar.sectortype = 42;
    addexit(gate, north, 3001);
    addexit(hall, south, 3000);
    addexit(hall, east, 3009);
    // addexit stores the slot relative to zone 30 too, here 2950 - 3000 = -50, so the slot lies
    // outside the zone's table.
    addexit(hall, west, 2950);
    addexit(hall, down, 3002);
    // An exit that is present but leads to no room. Its letter still shows, in the dark grey of an
    // absent exit, and it counts neither as broken nor as one-way.
    addexit(hall, up, -1);
  }
};

TEST_F(lists, RoomsShowsEveryRoomWithItsExitsAndMarks) {
  const roomlist list = roomslist(wld, zone);
  // Index 1 is the chosen row. It lands on screen row 5, since the border, the header and the rule
  // take rows 1 to 3 and the first room is on row 4.
  drawroomlist(list, 0, 1);
  const std::string topright = "\xC9\xCD Zone 30: 3 rooms " + line(59) + "\xBB";
  EXPECT_EQ(console::row_text(1), topright);
  expectrows(2, {
      row({{"\xBA", 7}, {" Room   Name                                    Sector       Exits   Check    ", 11}, {"\xBA", 7}}),
      row({{"\xC7" + std::string(78, '\xC4') + "\xB6", 7}}),
      row({{"\xBA ", 7}, {" 3000", 15}, {"  ", 7}, {"Gatehouse" + std::string(29, ' '), 6},
           {"  CITY         ", 7}, {"N", 7}, {"-----", 8}, {"           \xBA", 7}}),
  });
  // Row 5 is left out here because the chosen row loses its own colours; it is checked separately
  // below.
  expectrows(6, {
      row({{"\xBA ", 7}, {" 3002", 15}, {"  ", 7}, {"Cellar" + std::string(32, ' '), 6},
           {"  INVALID      ", 7}, {"------", 8}, {"           \xBA", 7}}),
  });
  // The chosen row: black on light grey from column 2 to 79.
  EXPECT_EQ(console::row_text(5), "\xBA  3001  Long Hall" + std::string(29, ' ') + "  INSIDE       " +
                                      "-ESWUD  broken   \xBA");
  EXPECT_EQ(console::row_bg(5), "0" + std::string(78, '7') + "0");
  EXPECT_EQ(console::row_fg(5), "7" + std::string(78, '0') + "7");
  // Its colours when not chosen: one-way down in yellow, the missing room in light red, the
  // other zone light magenta, the window dark grey.
  drawroomlist(list, 0, 0);
  // One digit per direction in the order north, east, south, west, up, down: no exit 8, missing
  // 3009 C, two-way 3000 7, zone 29's 2950 D, target -1 8, one-way 3002 E. Screen offsets are one
  // more than offsets into a listrow's text, because the border takes the first cell.
  EXPECT_EQ(console::row_fg(5).substr(62, 6), "8C7D8E");
  EXPECT_EQ(console::row_text(5).substr(70, 7), "broken ");
  // The room also has a one-way exit, but the column holds one word and broken wins over one-way.
  EXPECT_EQ(console::row_fg(5).substr(70, 6), "CCCCCC");
  EXPECT_EQ(console::row_text(23).substr(0, 20), "\xC8\xCD<Enter> go there \xCD");
  // The position counts from 1, so index 0 of three rooms reads 1/3. The list ends with this
  // border on row 23 and leaves row 24 blank.
  EXPECT_EQ(console::row_text(23).substr(71), "\xCD\xCD 1/3 \xCD\xBC");
  EXPECT_EQ(console::row_text(24), std::string(80, ' '));
}

TEST_F(lists, SectorsAreNamedByTheRoomsServerFamily) {
  room_at(wld, 0)->sectortype = 8;
  EXPECT_EQ(roomrow(wld, zone, 0).text.substr(48, 11), "UNDERWATER ");
  // The same number 8 names a different sector once the room is marked as this form, so the name
  // depends on the room as well as on the number.
  room_at(wld, 0)->forms.sixfield = true;
  EXPECT_EQ(roomrow(wld, zone, 0).text.substr(48, 11), "FLYING     ");
}

// A name cut to its column ends in the mark; one that fits has none.
TEST_F(lists, CutNamesAreMarked) {
  // Exactly as long as the column, so it must stay whole. The longer name below keeps 37
  // characters and gives the 38th cell to the mark.
  const std::string fits38(38, 'n');
  const struct {
    std::string name;
    std::string shown;  // the 38 cells of the name column
  } cases[] = {
      {fits38, fits38},
      {"The Northwest Corner Of The Guild Of Swordsmen", "The Northwest Corner Of The Guild Of \xAF"},
      {"Short", "Short" + std::string(33, ' ')},
  };
  for (const auto& c : cases) {
    room_at(wld, 0)->roomname = c.name;
    EXPECT_EQ(roomrow(wld, zone, 0).text.substr(8, 38), c.shown) << c.name;
  }
}

TEST_F(lists, OneWayIsMarkedWhenNothingIsBroken) {
  // Without the exit to 3009 nothing is broken, and the one-way exit down to 3002 can show. The
  // exits to 2950 and to -1 bring no mark of their own.
  room_at(wld, 1)->dirfield[east].reset();
  const listrow r = roomrow(wld, zone, 1);
  EXPECT_EQ(r.text.substr(61, 6), "--SWUD");
  EXPECT_EQ(r.text.substr(69, 7), "one-way");
  EXPECT_EQ(r.colors.substr(69, 7), std::string(7, '\x0e'));
}

TEST_F(lists, KeysChooseAndScroll) {
  for (int slot = 3; slot < 60; ++slot) addroom(slot, "Room " + std::to_string(3000 + slot));
  const roomlist list = roomslist(wld, zone);
  ASSERT_EQ(list.count, 60);
  // The view holds 19 rows, so the last top row is 60 - 19 = 41. A page moves the choice by 19 and
  // the view scrolls just far enough to show it: one page down chooses 19 with row 1 on top. End,
  // Up and PgUp go 59, 58, 39, and since 39 is above the top row 41, it becomes the top row
  // itself.
  const struct {
    std::vector<std::uint16_t> keys;
    int chosen;  // slot Enter returns
    int toprow;  // slot shown on screen row 4
  } cases[] = {
      {{}, 0, 0},
      {{console::key::down, console::key::down}, 2, 0},
      {{console::key::up}, 59, 41},  // Up and Down go round the ends, as in the room editor's lists
      {{console::key::pgdn}, 19, 1},
      {{console::key::pgdn, console::key::pgdn, console::key::pgdn, console::key::pgdn}, 59, 41},
      {{console::key::end}, 59, 41},
      {{console::key::end, console::key::up, console::key::pgup}, 39, 39},
      {{console::key::end, console::key::home}, 0, 0},
      {{console::key::end, console::key::down}, 0, 0},
      // F1's page takes the key after it.
      {{console::key::pgup, console::key::home, console::key::tab, console::key::f1, console::key::down}, 0, 0},
      {{console::key::end, console::key::pgdn}, 59, 41},  // the pages stop at the ends
  };
  for (const auto& c : cases) {
    console::headless& keys = console::use_headless();
    for (std::uint16_t k : c.keys) keys.push(k);
    keys.push(console::key::enter);
    EXPECT_EQ(runroomlist(list), c.chosen);
    // runroomlist leaves the list on the screen when it returns, which lets the final view be read
    // here. Giving the old screen back is done around it, by the command.
    EXPECT_EQ(console::row_text(4).substr(3, 4), std::to_string(3000 + c.toprow));
    // Choice 59 with top row 41 is on screen row 4 + 59 - 41 = 22, the last row of the view.
    const int chosenrow = 4 + c.chosen - c.toprow;
    EXPECT_EQ(console::row_bg(chosenrow).substr(1, 78), std::string(78, '7'));
    EXPECT_EQ(console::wherey(), chosenrow);
    EXPECT_EQ(keys.remaining(), 0u);
  }
  console::use_headless().push(console::key::esc);
  EXPECT_EQ(runroomlist(list), -1);
}

// A list builds the rows it shows: those of the first view, then only those that come into
// view as it moves.
TEST_F(lists, OnlyTheRowsComingIntoViewAreBuilt) {
  for (int slot = 3; slot < 60; ++slot) addroom(slot, "Room " + std::to_string(3000 + slot));
  const std::vector<std::uint16_t> nineteendowns(19, console::key::down);
  // Opening builds 19 rows. Two Downs and a page choose row 21 with row 3 on top, so rows 19 to 21
  // are new: 22. End and Home cost 19 more each, 57 in all, because rows that left the view are
  // built again.
  const struct {
    const char* what;
    std::vector<std::uint16_t> keys;
    int built;
  } cases[] = {
      {"opened", {}, 19},
      {"moved within the view", {console::key::down, console::key::down, console::key::up}, 19},
      {"a page down from the third row", {console::key::down, console::key::down, console::key::pgdn}, 22},
      {"moved one row past the view", nineteendowns, 20},
      {"a page down twice", {console::key::pgdn, console::key::pgdn}, 39},
      {"to the end and back", {console::key::end, console::key::home}, 57},
      {"round the top to the end", {console::key::up}, 38},
      {"F1 and back", {console::key::f1, console::key::esc}, 19},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Built anew for each case, so that the counting wrapper below goes round the plain row
    // function and not round the wrapper of an earlier case, whose counter is gone.
    roomlist list = roomslist(wld, zone);
    int built = 0;
    // The capture copies the original function before the assignment replaces it. Calling list.row
    // inside the lambda instead would call the wrapper itself without end.
    list.row = [&built, build = list.row](int i) {
      ++built;
      return build(i);
    };
    console::headless& keys = console::use_headless();
    for (std::uint16_t k : c.keys) keys.push(k);
    keys.push(console::key::esc);
    EXPECT_EQ(runroomlist(list), -1);
    EXPECT_EQ(built, c.built);
  }
}

// find and links over several zones: the rooms of each zone in turn, and the exits into the
// room from another zone by its number.
TEST_F(lists, FindAndLinksRunOverZones) {
  constexpr std::int16_t next = 32;
  wld_table annex{};
  // The fixture's addroom numbers rooms for zone 30, so the second zone's rooms are made here;
  // slot 4 becomes 3204.
  auto add = [&](int slot, const char* name) -> troom& {
    annex[slot] = std::make_unique<troom>(100 * next + slot, next, &annex);
    troom& r = *dynamic_cast<troom*>(annex[slot].get());
    r.roomname = name;
    r.roomdescription_colors = std::string();
    return r;
  };
  troom& hallannex = add(0, "Hall Annex");
  troom& cellarstair = add(4, "Cellar Stair");
  addexit(hallannex, west, 3001);      // 3001 has no exit back: one-way
  addexit(cellarstair, down, 3001);
  // A way back counts by the room it leads to, not by opposite directions: 3204 leads down to 3001
  // and 3001 leads north to 3204, so neither is one-way.
  addexit(*room_at(wld, 1), north, 3204);  // 3001 leads back to the stair
  const listzone zones[] = {{&wld, zone}, {&annex, next}};

  const roomlist found = findlist(zones, "hall");
  EXPECT_EQ(found.title, "Rooms with 'hall': 2");
  ASSERT_EQ(found.count, 2);
  EXPECT_EQ(found.row(0).text.substr(0, 18), "  3001  Long Hall ");
  EXPECT_EQ(found.row(1).text.substr(0, 18), "  3200  Hall Annex");
  EXPECT_EQ(found.row(1).text.substr(61, 6), "---W--") << "its exits as its own zone sees them";
  EXPECT_EQ(found.row(1).colors[64], '\x0d') << "into another zone";

  // Exits into the room come first, zone by zone in the order of the array, then the room's exits
  // into other zones in direction order. The exit to 3009 is in neither group, as that number
  // belongs to zone 30.
  const roomlist links = linkslist(zones, 0, 1);
  EXPECT_EQ(links.title, "Room 3001: 3 exits lead here, 2 out of the zone");
  const std::vector<std::string> expected = {
      "  3000  Gatehouse                       its exit north leads here",
      "  3200  Hall Annex                      its exit west leads here, one-way",
      "  3204  Cellar Stair                    its exit down leads here",
      "  3204  (in another zone)               exit north from here leads there",
      "  2950  (in another zone)               exit west from here leads there",
  };
  ASSERT_EQ(links.count, static_cast<int>(expected.size()));
  for (int i = 0; i < links.count; ++i) {
    std::string text = links.row(i).text;
    // Rows are padded with blanks to full width. For a row of blanks alone the search gives npos,
    // and npos + 1 wraps to 0, which empties the text.
    text.erase(text.find_last_not_of(' ') + 1);
    EXPECT_EQ(text, expected[static_cast<std::size_t>(i)]) << i;
  }
  EXPECT_EQ(links.row(1).colors.substr(40, 3), std::string(3, '\x0e')) << "one-way in yellow";
  EXPECT_EQ(links.row(2).colors.substr(40, 3), std::string(3, '\x07'));
  // 3000 and 3200 both have slot 0, so a slot names a room only together with its zone.
  EXPECT_EQ(links.row(1).slot, 0) << "the slot in its own zone";
}

TEST_F(lists, EnterGoesToTheRoomAndEscGivesTheScreenBack) {
  console::cputs(">");
  env.savepos();
  console::cputs("rooms");
  const auto before = console::model().cells;
  keys->push({console::key::esc});
  EXPECT_EQ(exec("rooms"), 1);
  EXPECT_EQ(console::model().cells, before);
  // The prompt takes column 1 and the five typed letters columns 2 to 6. The cursor comes back to
  // column 7, not to the position saved after the prompt.
  EXPECT_EQ(console::wherex(), 7) << "the cursor is back after the typed command";
  EXPECT_EQ(console::wherey(), 1);

  // The list opens on its first row, not on the room the session stands in, so two Downs from slot
  // 0 reach slot 2.
  keys->push({console::key::down, console::key::down, console::key::enter});
  EXPECT_EQ(exec("rooms"), 1);
  EXPECT_EQ(session.char_in_room, 2);
  EXPECT_EQ(console::row_text(2).substr(0, 21), "Cellar [3002] [!!INVA") << "the room is shown";
}

TEST_F(lists, FindLooksInNamesDescriptionsAndExtras) {
  room_at(wld, 0)->roomdescription = "An iron\ngate  stands here.\n";
  auto extra = std::make_unique<troomextra>();
  extra->keywordlist = "barrel cask";
  extra->description = "Old WINE.\n";
  // Put at index 3 with nothing set before it, so the search has to go past empty places.
  room_at(wld, 2)->roomextra[3] = std::move(extra);
  const struct {
    const char* text;
    std::vector<int> slots;
  } cases[] = {
      {"iron gate", {0}}, {"IRON   GATE", {0}}, {"hall", {1}}, {"CASK", {2}},
      {"wine", {2}},      {"a", {0, 1, 2}},     {"dragon", {}},
  };
  for (const auto& c : cases) {
    const roomlist list = findlist(wld, zone, c.text);
    std::vector<int> slots;
    for (int i = 0; i < list.count; ++i) slots.push_back(list.row(i).slot);
    EXPECT_EQ(slots, c.slots) << c.text;
  }
  // The title shows the text in lower case, the form it is compared in.
  EXPECT_EQ(findlist(wld, zone, "Iron Gate").title, "Rooms with 'iron gate': 1");

  const struct {
    const char* line;
    const char* message;
  } refusals[] = {{"find", "Find what? (find <text>)"}, {"find dragon", "No room of zone 30 holds 'dragon'."}};
  for (const auto& r : refusals) {
    // A fresh screen puts each message on row 2. No keys are queued, since a refused command opens
    // no list; one that did would run out of keys and throw.
    console::use_headless();
    EXPECT_EQ(exec(r.line), 1);
    walktest::expecttexts(2, {r.message});
  }
}

TEST_F(lists, LinksListsTheExitsIntoTheRoomAndOutOfTheZone) {
  addexit(*room_at(wld, 2), north, 3001);  // 3001's down leads back here: not one-way
  addexit(*room_at(wld, 2), west, 3001);
  // Slots 3 to 9 stay empty, so the search for exits must pass over gaps. 3001 has no exit to
  // 3010, which makes this one one-way.
  troom& far = addroom(10, "Far Tower");
  addexit(far, up, 3001);
  const roomlist list = linkslist(wld, zone, 1);
  EXPECT_EQ(list.title, "Room 3001: 4 exits lead here, 1 out of the zone");
  ASSERT_EQ(list.count, 5);
  const struct {
    std::string text;
    int slot;
  } expected[] = {
      {"  3000  Gatehouse                       its exit north leads here", 0},
      {"  3002  Cellar                          its exit north leads here", 2},
      {"  3002  Cellar                          its exit west leads here", 2},
      {"  3010  Far Tower                       its exit up leads here, one-way", 10},
      {"  2950  (in another zone)               exit west from here leads there", -1},
  };
  for (std::size_t i = 0; i < 5; ++i) {
    const listrow r = list.row(static_cast<int>(i));
    std::string text = r.text;
    text.erase(text.find_last_not_of(' ') + 1);
    EXPECT_EQ(text, expected[i].text) << i;
    // The row for 2950 carries slot -1 because the room is not in the table; this is what makes
    // Enter do nothing there.
    EXPECT_EQ(r.slot, expected[i].slot) << i;
  }
  EXPECT_EQ(list.row(3).colors.substr(40, 3), std::string(3, '\x0e')) << "one-way in yellow";

  // Enter on the row of another zone goes nowhere; Esc then leaves.
  keys->push({console::key::end, console::key::enter, console::key::esc});
  EXPECT_EQ(exec("links"), 1);
  EXPECT_EQ(session.char_in_room, 1);
  EXPECT_EQ(keys->remaining(), 0u);

  troom& alone = addroom(20, "Alone");
  (void)alone;
  session.char_in_room = 20;
  console::use_headless();
  EXPECT_EQ(exec("links"), 1);
  walktest::expecttexts(2, {"No exit leads here, and none leads out of the zone."});
}

TEST_F(lists, ZcheckListsTheProblemsAndGoesToTheirRooms) {
  // The two problems are both in 3001: the exit east to 3009 and the one-way exit down. All three
  // rooms can be reached from 3000 by way of 3001, so none is reported as cut off.
  const roomlist list = zchecklist(wld, zone);
  EXPECT_EQ(list.title, "Check of zone 30: 2 problems, rooms reached from 3000");
  drawroomlist(list, 0, 1);
  EXPECT_EQ(console::row_text(2), "\xBA Room   Name                   Problem" + std::string(40, ' ') + "\xBA");
  expectrows(4, {
      row({{"\xBA ", 7}, {" 3001", 15}, {"  ", 7}, {"Long Hall" + std::string(13, ' '), 6}, {" ", 7},
           {"exit east leads to 3009, which does not exist  ", 12}, {"\xBA", 7}}),
  });
  EXPECT_EQ(console::row_text(5).substr(0, 60), "\xBA  3001  Long Hall              exit down to 3002 is one-way");
  keys->push({console::key::down, console::key::enter});
  EXPECT_EQ(exec("zcheck"), 1);
  EXPECT_EQ(session.char_in_room, 1);

  room_at(wld, 1)->dirfield[east].reset();
  // A way back from 3002 settles the second problem. The exit to 2950 remains and is not a
  // problem, so zcheck now gives a message in place of a list and needs no key.
  addexit(*room_at(wld, 2), up, 3001);
  console::use_headless();
  EXPECT_EQ(exec("zcheck"), 1);
  walktest::expecttexts(2, {"No problems found in zone 30."});
}

}  // namespace
