// The room editor's screen, main menu, room number and room name fields, driven headless. Positions are 1-based screen columns and rows.
#include <vector>

#include "console/headless.h"
#include "core/fatal.h"
#include "core/log.h"
#include "editor/mainbar.h"
#include "roomedit/fixture.h"

namespace roomedit_test {
namespace {

using console::key::down;
using console::key::enter;
using console::key::esc;
using console::key::up;

// Scripted keys are queued, the room editor runs until they take it out again, and what it left on
// the console, in the room and in the zone's slots is then compared. The fixture puts rooms 3001
// and 3003 in the zone and opens 3001, so tests share that room, the current slot in
// here->char_in_room and the one editor object. In a normal visit the queue must be filled before
// the run, and its last key must leave the main menu. Plain tests cover drawing, descriptions and
// exits; three tables of cases cover menu movement, the number field and the name field.
const std::string V = "\xBA";  // ║

// Builds one 80-column row: bar in column 1, left part in 2-49, bar in 50, right part in 51-79,
// bar in 80. A left text therefore starts with a blank so that its words begin in column 3, where
// the highlight starts too.
std::string framerow(std::string left, std::string right = "") {
  return V + pad(std::move(left), 48) + V + pad(std::move(right), 29) + V;
}

class mainmenu : public editorfixture {
 protected:
  // Room 3003 is the taken number that renumbering must refuse, and a second room whose exits can
  // lead to the first.
  void SetUp() override {
    editorfixture::SetUp();
    addroom(3001, "The Temple", "A small room.\n");
    addroom(3003, "Other");
    open(3001);
  }
  // Looks the room up by the current slot and not by 3001, so it still finds the room after a test
  // has renumbered it.
  troom& temple() { return *room_at(wld, here->char_in_room); }
};

TEST_F(mainmenu, OpeningDrawsFrameHeaderMenuAndFieldLine) {
  console::model().cells[23][0].ch = 'X';  // row 24 must stay as it was
  push({esc});
  run();

  // Both rules are 1 + 48 + 1 + 29 + 1 = 80 characters, with the joints in column 50 to meet the
  // bar between menu and panel.
  const std::string top = "\xC9" + std::string(48, '\xCD') + "\xCB" + std::string(29, '\xCD') + "\xBB";
  const std::string sep = "\xCC" + std::string(48, '\xCD') + "\xCA" + std::string(29, '\xCD') + "\xB9";
  const std::vector<std::string> rows = {
      top,
      framerow(pad(" Room number: 3001", 26) + "Zone number: 30"),
      framerow(std::string(48, '\xC4')),
      framerow(" Room number"),
      framerow(" Room name"),
      framerow(" Description"),
      framerow(" Exits"),
      framerow(" Sector type"),
      framerow(" Room flags"),
      framerow(" Extra descriptions"),
      framerow(""),
      framerow(" Exit room edit"),
      sep,
      V + pad(" 3001", 78) + V,
      "\xC8" + std::string(78, '\xCD') + "\xBC",
      pad("A small room.", 80),
  };
  for (std::size_t i = 0; i < rows.size(); ++i)
    EXPECT_EQ(console::row_text(static_cast<int>(i) + 1), rows[i]) << "row " << i + 1;

  // One hex digit a column, counted from 0 here: offset 15 is column 16, where the four digits of
  // 3001 start, and offset 40 is column 41, where the zone's 30 stands. Only the numbers are
  // bright; the labels and the frame keep colour 7.
  std::string header_fg(80, '7');
  header_fg.replace(15, 4, "FFFF");
  header_fg.replace(40, 2, "FF");
  EXPECT_EQ(console::row_fg(2), header_fg);
  EXPECT_EQ(console::row_bg(2), std::string(80, '0'));
  EXPECT_EQ(highlighted(1, 1, 80, 14), (litrun{3, 4, 11}));

  EXPECT_EQ(console::char_at(1, 24), 'X');
  for (int col = 1; col <= 80; ++col) {
    // The bar's characters stand at the even indexes, two entries to a cell, so column 80 is
    // compared with index 158.
    EXPECT_EQ(console::char_at(col, 25), mainbar[static_cast<std::size_t>(2 * (col - 1))]) << col;
    EXPECT_EQ(console::attr_at(col, 25), 0x1F) << col;
  }
  EXPECT_EQ(roomedit->activeitem, 0);
}

struct navcase {
  const char* name;
  std::vector<std::uint16_t> keys;  // the last one leaves the editor
  litrun label;                        // highlighted menu label
  std::string field;                // field line, columns 3-79
  int panelrow;                     // a row of the side panel to check
  std::string panel;                // its columns 51-79
};

// GoogleTest picks this up by its name and prints the case's name in a failure instead of the raw
// bytes of the struct.
void PrintTo(const navcase& c, std::ostream* os) { *os << c.name; }

class mainmenunav : public mainmenu, public ::testing::WithParamInterface<navcase> {};

TEST_P(mainmenunav, HighlightFieldLineAndPanel) {
  const navcase& c = GetParam();
  for (auto k : c.keys) push({k});
  run();
  EXPECT_EQ(highlighted(2, 2, 49, 12), c.label);
  // Waits count from 0, so the wait for the last key has index size - 1: with {down, esc} it is
  // wait 1, after Down has moved the highlight and before Esc leaves.
  EXPECT_EQ(keys->cursor_at(c.keys.size() - 1), std::pair(c.label.x, c.label.y)) << "cursor on the label";
  EXPECT_EQ(console::text_at(3, 14, 77), pad(c.field, 77));
  EXPECT_EQ(console::text_at(51, c.panelrow, 29), pad(c.panel, 29));
  EXPECT_EQ(roomedit->activeitem, 0);
}

// Row 4 of the exits preview for a room without exits, as it reads from column 51.
const std::string exitsrow4 = "    North --    --  --   ";

// Eight items stand on rows 4-10 and 12, with row 11 blank, so Up from the first lands on row 12
// and eight Downs come back to row 4. The exit item leaves the field line as the item before it
// had it: "3001" when reached by Up from the room number, blank when reached from the extras. The
// sector case walks over Exits first, so its panel was drawn over the exits table.
INSTANTIATE_TEST_SUITE_P(
    Keys, mainmenunav,
    ::testing::Values(
        navcase{"UpFromFirstWrapsToExit", {up, esc}, {3, 12, 14}, "3001", 2, ""},
        navcase{"DownFromExitWrapsToFirst", {up, down, esc}, {3, 4, 11}, "3001", 2, ""},
        navcase{"EightDownsComeRound", {down, down, down, down, down, down, down, down, esc}, {3, 4, 11}, "3001", 2, ""},
        navcase{"NameShowsOnFieldLine", {down, esc}, {3, 5, 9}, "The Temple", 2, ""},
        navcase{"NameStaysOnDescription", {down, down, esc}, {3, 6, 11}, "The Temple", 2, ""},
        navcase{"OtherKeysDoNothing", {0x2D78, console::key::f3, console::key::left, esc}, {3, 4, 11}, "3001", 2, ""},
        navcase{"ExitsPreview", {down, down, down, esc}, {3, 7, 5}, "", 4, exitsrow4},
        navcase{"SectorPreviewWipesExits", {down, down, down, down, esc}, {3, 8, 11}, "", 9, "    WATER_NOSWIM"},
        navcase{"FlagPreview", {down, down, down, down, down, esc}, {3, 9, 10}, "", 2, pad("    DARK", 18) + "Exit"},
        navcase{"ExtrasPreview", {up, up, esc}, {3, 10, 18}, "", 2, "    Extra #0"},
        navcase{"ExitItemBlanksThePanel", {up, up, down, esc}, {3, 12, 14}, "", 2, ""},
        navcase{"EnterOnExitItemLeaves", {up, enter}, {3, 12, 14}, "3001", 2, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The first Esc ends the list and the second the editor. The list's run is 6 long because it takes
// in the two mark columns before CITY, and the menu still highlights "Sector type" on row 8.
TEST_F(mainmenu, SubEditorListStaysWithItsHighlight) {
  push({down, down, down, down, enter, down, esc, esc});
  run();
  EXPECT_EQ(highlighted(51, 2, 79, 12), (litrun{53, 3, 6}));
  EXPECT_EQ(highlighted(2, 2, 49, 12), (litrun{3, 8, 11}));
}

// Of the 90 characters, 77 fit in columns 3-79. Row 15 is checked as well, since a longer write
// would run over the bar in column 80 and on into the bottom frame.
TEST_F(mainmenu, LongNameStopsBeforeTheFrame) {
  temple().roomname = std::string(90, 'n');
  push({down, esc});
  run();
  EXPECT_EQ(console::row_text(14), V + " " + std::string(77, 'n') + V);
  EXPECT_EQ(console::row_text(15), "\xC8" + std::string(78, '\xCD') + "\xBC");
}

// A carriage return or line feed in the name shows as its glyph on the field line, in the
// preview and in the field editor, and the line keeps its frame.
TEST_F(mainmenu, ControlBytesOfTheNameShowAsGlyphs) {
  const std::string name = "Ferry\rLanding\n";
  temple().roomname = name;
  push({down, enter, enter, esc});  // the preview, the field editor, Enter keeps the name
  run();
  // Field lines are noted at each key wait: 0 is the opened menu, 1 the preview after Down, 2 the
  // field editor after the first Enter.
  EXPECT_EQ(keys->fields.at(1), pad(name, 77)) << "the preview";
  EXPECT_EQ(keys->fields.at(2), pad(name, 77)) << "in the field editor";
  EXPECT_EQ(console::row_text(14), V + " " + pad(name, 77) + V);
  EXPECT_EQ(temple().roomname, name);
}

// Work the editor is given for once it is shown runs when its whole screen (down to the field
// line, drawn last) is on the terminal, before the first key is read; a visit without such
// work shows nothing before its key wait.
TEST_F(mainmenu, WorkOnceShownRunsWhenTheScreenIsShownBeforeTheFirstKey) {
  push({esc});
  run();
  EXPECT_TRUE(keys->shown.empty());

  push({esc});
  // Taken after the push but before the visit, so that a count that has grown inside the callback
  // means a key was read too early.
  const std::size_t readbefore = keys->reads();
  std::size_t shownthen = 0, readthen = 0;
  roomedit->runedit(*here, *descedit, [&] {
    shownthen = keys->shown.size();
    readthen = keys->reads();
  });
  EXPECT_EQ(shownthen, 1u);
  EXPECT_EQ(readthen, readbefore) << "a key of the visit was read before the work";
  ASSERT_EQ(keys->shown.size(), 1u);
  const console::screen& seen = keys->shown.front();
  // Reads the saved picture and not the live console, which has moved on by now; the 1-based
  // column and row become 0-based cell indexes.
  auto textof = [&](int col, int row, int len) {
    std::string text;
    for (int k = 0; k < len; ++k) text += static_cast<char>(seen.cells[row - 1][col - 1 + k].ch);
    return text;
  };
  EXPECT_EQ(textof(3, 2, 17), "Room number: 3001");
  EXPECT_EQ(textof(3, 14, 5), "3001 ");
}

// The first visit ends on Description. The second sends nothing but Esc, so the screen it leaves
// shows where a visit starts.
TEST_F(mainmenu, EveryVisitStartsOnRoomNumber) {
  push({down, down, esc});
  run();
  EXPECT_EQ(roomedit->activeitem, 0);
  push({esc});
  run();
  EXPECT_EQ(highlighted(2, 2, 49, 12), (litrun{3, 4, 11}));
  EXPECT_EQ(console::text_at(3, 14, 77), pad("3001", 77));
}

TEST_F(mainmenu, DescriptionItemStoresTheEditedText) {
  temple().roomdescription = "A small room.";
  temple().roomdescription_colors = std::string(13, '\x0b');
  // X goes in before the old text. The first Esc ends the description editor and stores the text,
  // the second leaves the menu.
  push({down, down, enter, console::ascii_keycode('X'), esc, esc});
  run();
  EXPECT_EQ(temple().roomdescription, "XA small room.\n");
  // One colour byte a character: the 13 old ones, one for the X and one for the line feed added at
  // the end.
  EXPECT_EQ(temple().roomdescription_colors, std::string(15, '\x0b'));
}

// CircleMUD's reader ends a text at any "~" (a three-field room), tbaMUD's reads it as a
// character (a six-field room).
TEST_F(mainmenu, ATildeInADescriptionGoesByTheRoomsServer) {
  const struct {
    const char* name;
    bool sixfield;
    const char* text;
  } cases[] = {
      {"three-field: refused", false, "A b.\n"},
      {"six-field: kept", true, "A ~b.\n"},
  };
  // The cases share one room, so text and colours are set anew each time; the two colour bytes
  // match the two characters of "b.".
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    temple().forms.sixfield = c.sixfield;
    temple().roomdescription = "b.";
    temple().roomdescription_colors = std::string(2, '\x0b');
    push({down, down, enter});
    type("A ~");
    push({esc, esc});
    run();
    EXPECT_EQ(temple().roomdescription, c.text);
  }
}

TEST_F(mainmenu, TooLongDescriptionIsRefusedAndKeptWhole) {
  std::string longtext;
  for (int i = 0; i < 25; ++i) longtext += "line " + std::to_string(i) + "\n";
  temple().roomdescription = longtext;
  temple().roomdescription_colors = std::string(longtext.size(), '\x0b');
  // A single Esc is enough: the refused text opens no editor, so the menu itself takes the key.
  push({down, down, enter, esc});
  run();
  EXPECT_EQ(temple().roomdescription, longtext);
  EXPECT_NE(console::text_at(3, 14, 77), blanks(77)) << "the refusal is shown on the field line";
}

// 3050 is a number of the zone at which the fixture put no room, so the visit must throw before it
// needs a key; none is queued.
TEST_F(mainmenu, InvalidCurrentRoomIsFatal) {
  open(3050);
  EXPECT_THROW(roomedit->runedit(*here, *descedit), fatalerror);
  EXPECT_NE(logtext().find("Attempt to edit desc of invalid room"), std::string::npos);
}

// The typed text carries its own ending, "\r" to accept or "\x1b" to cancel.
struct numbercase {
  const char* name;
  std::string typed;
  std::int32_t vnum;     // the room's number afterwards
  std::string field;     // field line afterwards
};

void PrintTo(const numbercase& c, std::ostream* os) { *os << c.name; }

class roomnumber : public mainmenu, public ::testing::WithParamInterface<numbercase> {};

// Enter on "Room number", the typed line, then Esc to leave.
TEST_P(roomnumber, RefusesOrMovesTheRoom) {
  const numbercase& c = GetParam();
  // Taken before the run, so that the lookup by number afterwards can prove that the very same
  // room object moved to the new slot and no copy was made.
  troom* const edited = &temple();
  push({enter});
  type(c.typed);
  push({esc});
  run();

  // A slot is the number less 100 times the zone: 3005 in zone 30 gives slot 5.
  const std::int32_t slot = c.vnum - 100 * zone;
  EXPECT_EQ(edited->vnum, c.vnum);
  EXPECT_EQ(roomat(c.vnum), edited) << "the room stands in the slot of its number";
  EXPECT_EQ(here->char_in_room, slot);
  if (c.vnum != 3001) {
    EXPECT_EQ(roomat(3001), nullptr);
  }
  EXPECT_EQ(roomat(3003)->roomname, "Other");
  EXPECT_EQ(console::text_at(3, 14, 77), pad(c.field, 77));
  EXPECT_EQ(console::text_at(16, 2, 6), pad(std::to_string(c.vnum), 6));
}

// The field takes five characters, so "030059" stops at "03005", which is read as decimal 3005
// while the field line keeps the leading zero. 3199 is accepted, 3205 and 2999 are outside the
// zone. An empty line and Esc both leave the field line blank and the number as it was.
INSTANTIATE_TEST_SUITE_P(
    Input, roomnumber,
    ::testing::Values(
        numbercase{"FreeNumberMovesRoom", "3005\r", 3005, "3005"},
        numbercase{"LastSlotOfZone", "3199\r", 3199, "3199"},
        numbercase{"OwnNumberKept", "3001\r", 3001, "3001"},
        numbercase{"SixthCharacterNotTaken", "030059\r", 3005, "03005"},
        numbercase{"TypoRefused", "3007x\r", 3001, "'3007x' is not a room number."},
        numbercase{"WordRefused", "abc\r", 3001, "'abc' is not a room number."},
        numbercase{"AboveZoneRefused", "3205\r", 3001, "Room 3205 is outside zone 30."},
        numbercase{"BelowZoneRefused", "2999\r", 3001, "Room 2999 is outside zone 30."},
        numbercase{"NegativeRefused", " -5\r", 3001, "Room -5 is outside zone 30."},
        numbercase{"EmptyLineKeepsTheNumber", "\r", 3001, ""},
        numbercase{"EscCancels", "3005\x1b", 3001, ""},
        numbercase{"TakenNumberRefused", "3003\r", 3001, "Room 3003 already exists."}),
    [](const auto& info) { return std::string(info.param.name); });

// Renumbering moves every exit of the zone that led to the old number, the room's own exit to
// itself included, and the field line says how many; exits elsewhere stay as they were.
TEST_F(mainmenu, RenumberingTakesTheExitsThatLedToTheRoomAlong) {
  // An exit holds its target twice, as a number and as a slot, so 3001 goes with 1. Renumbering
  // has to change both together.
  auto exitto = [](troom& room, int direction, std::int32_t target) {
    room.dirfield[direction] = std::make_unique<tdirfield>();
    room.dirfield[direction]->roomlinked = target;
    room.dirfield[direction]->rroomlinked = target - 100 * zone;
  };
  troom& other = *roomat(3003);
  exitto(other, 0, 3001);
  exitto(other, 1, 3001);
  exitto(other, 2, 3003);
  exitto(temple(), 4, 3001);
  exitto(temple(), 5, -1);
  push({enter});
  type("3150\r");
  push({esc});
  run();
  EXPECT_EQ(console::text_at(3, 14, 77), pad("3 exits that led to 3001 now lead to 3150.", 77));
  // The list is built after the run, when temple() already finds the room in slot 150.
  for (tdirfield* exit : {other.dirfield[0].get(), other.dirfield[1].get(), temple().dirfield[4].get()}) {
    EXPECT_EQ(exit->roomlinked, 3150);
    EXPECT_EQ(exit->rroomlinked, 150);
  }
  EXPECT_EQ(&temple(), roomat(3150));
  EXPECT_EQ(other.dirfield[2]->roomlinked, 3003);
  EXPECT_EQ(roomat(3150)->dirfield[5]->roomlinked, -1);

  // With two of the three exits gone, one is left that leads to 3150, which brings out the
  // singular wording of the message.
  other.dirfield[1].reset();
  temple().dirfield[4].reset();
  push({enter});
  type("3160\r");
  push({esc});
  run();
  EXPECT_EQ(console::text_at(3, 14, 77), pad("1 exit that led to 3150 now leads to 3160.", 77));
  EXPECT_EQ(other.dirfield[0]->roomlinked, 3160);
}

struct namecase {
  const char* name;
  std::string typed;  // after Enter on "Room name"
  std::string result;
};

void PrintTo(const namecase& c, std::ostream* os) { *os << c.name; }

class roomname : public mainmenu, public ::testing::WithParamInterface<namecase> {};

// The last Esc leaves the menu, after the typed keys have ended the field, and the field line must
// then show the name that was kept or stored.
TEST_P(roomname, FieldEditorOnTheName) {
  const namecase& c = GetParam();
  push({down, enter});
  type(c.typed);
  push({esc});
  run();
  EXPECT_EQ(temple().roomname, c.result);
  EXPECT_EQ(console::text_at(3, 14, 77), pad(c.result, 77));
}

// The first Esc clears the field, so the cases that start with "\x1b" type a whole new name;
// without it typing goes on after the old text. "\x1b" and "100%s" are separate literals because
// the digits would otherwise be read as part of the hex escape.
INSTANTIATE_TEST_SUITE_P(
    Input, roomname,
    ::testing::Values(
        namecase{"EscTwiceCancels", "\x1b\x1b", "The Temple"},
        namecase{"EmptyNameKeepsTheOld", "\x1b\r", "The Temple"},  // the servers read no name from it
        namecase{"TildeRefused", "\x1bTwo~Doors\r", "TwoDoors"},  // it would end the name there
        namecase{"TypedAfterTheText", " of Doom\r", "The Temple of Doom"},
        namecase{"PercentShownAsTyped", "\x1b" "100%s %d sure\r", "100%s %d sure"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace roomedit_test
