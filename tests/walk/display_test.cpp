// The room display on the command screen: every part of a room's display with its exact
// characters, positions (1-based screen rows and columns) and colours, the exit and extra
// description displays, the coloured text writer and the warnings about exits into another
// zone.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "core/fatal.h"
#include "core/log.h"
#include "shell/showlog.h"
#include "walk/display.h"
#include "walkscreen.h"

namespace {

using walktest::row;
using walktest::span;

// A text and its colour array built from coloured runs.
struct coloured {
  // Both strings have the same length: byte k of the colours belongs to character k of the text. A
  // line feed takes up a colour byte too.
  std::string text;
  std::string colors;
  // The runs are joined in order. {"A ", 11} and {"cold", 12} give the text "A cold" and the
  // colour bytes 11, 11, 12, 12, 12, 12.
  coloured(std::initializer_list<span> spans) {
    for (const span& s : spans) {
      text += s.text;
      colors += std::string(s.text.size(), static_cast<char>(s.fg));
    }
  }
};

// These two read the console's live cursor. The display also keeps a position of its own in
// tmudenv::x and tmudenv::y, and the tests check that both agree after a display.
int cursorx() { return console::wherex(); }
int cursory() { return console::wherey(); }

// The room on show is 3005 in slot 5, with 3001 and 3002 as built targets for its exits. Tests
// change the room, call show and compare screen rows; those with a table of cases start each case
// on a new console.
class roomdisplay : public walktest::zonetest {
 protected:
  // Points into the zone's table, which owns the room.
  troom* here = nullptr;
  // Its x and y are static, so they outlive this object and carry over from one display to the
  // next. A loop that shows the room again has to set them back to 1 first, or the rows move down.
  tmudenv env;

  void SetUp() override {
    zonetest::SetUp();
    here = &addroom(5, "Cellar");
    addroom(1, "Great Hall");
    // The percent sign shows whether a stored name is written as it is or taken for a format
    // string.
    addroom(2, "Hall of 100%d");
  }

  void show() { look_at_item(*here, env); }
  // The low four bits of the attribute are the foreground colour; the bits above them belong to
  // the background and are masked off.
  int colour() const { return console::model().attr & 0x0F; }
};

TEST_F(roomdisplay, BareRoomShowsStarsAndNoneAndLeavesTheCursorAfterIt) {
  here->roomname = "100%s Cellar";
  show();
  walktest::expectrows(1, {
                              row(""),
                              row({{"100%s Cellar ", 6}, {"[", 8}, {"3005", 15}, {"] [", 8}, {"INSIDE", 7}, {"]", 8}}),
                              row({{"[ ", 8}, {"* ", 7}, {"]", 8}}),
                              row({{"Extras: ", 7}, {"[ ", 8}, {"* ", 7}, {"]", 8}}),
                              row({{"Exits:", 7}}),
                              row({{"  None.", 11}}),
                              row(""),
                          });
  // "  None." has seven characters, so the cursor stops in column 8 of row 6, and the saved
  // position has to match it. The colour is back at 7 although that text was written in 11.
  EXPECT_EQ(cursorx(), 8);
  EXPECT_EQ(cursory(), 6);
  EXPECT_EQ(tmudenv::x, 8);
  EXPECT_EQ(tmudenv::y, 6);
  EXPECT_EQ(colour(), 7);
  const console::screen& m = console::model();
  // The display works in a window of rows 1 to 23, which keeps rows 24 and 25 of the screen out of
  // its scrolling.
  EXPECT_EQ(m.win_left, 1);
  EXPECT_EQ(m.win_top, 1);
  EXPECT_EQ(m.win_right, 80);
  EXPECT_EQ(m.win_bottom, 23);
}

TEST_F(roomdisplay, FlagLineNamesTheSetBitsFromBitZeroUp) {
  struct flagcase {
    std::int32_t value;
    std::string names;
  };
  // The star stands for the value 0 alone: 2048 is not zero but has no name here, so its brackets
  // stay empty. 1536 is 512 + 1024, bits 9 and 10. A negative value shows the names of its
  // magnitude: -3 gives those of 3, where masking its two's complement bits would give DARK, !MOB
  // and the names above.
  const flagcase cases[] = {
      {0, "* "},
      {8, "INDOORS "},
      {1536, "PRIVATE GODROOM "},
      {2048, ""},
      {3073, "DARK GODROOM "},
      {2047, "DARK DEATH !MOB INDOORS PEACEFUL !SOUND !TRACK !MAGIC TUNNEL PRIVATE GODROOM "},
      {-3, "DARK DEATH "},
      {INT32_MIN, ""},
  };
  for (const flagcase& c : cases) {
    SCOPED_TRACE(c.value);
    console::use_headless();
    tmudenv::x = 1;
    tmudenv::y = 1;
    here->roombitv = c.value;
    show();
    walktest::expectrows(3, {row({{"[ ", 8}, {c.names, 7}, {"]", 8}})});
  }
}

TEST_F(roomdisplay, HeadLineNamesTheSectorOrCallsItInvalid) {
  struct sectorcase {
    std::int16_t value;
    std::string name;
  };
  // The named sectors end at 9. The value is signed, so the negative side is tried as well as the
  // first number past the end and the largest one the type holds.
  const sectorcase cases[] = {
      {0, "INSIDE"},
      {7, "WATER_!SWIM"},
      {9, "FLYING"},
      {10, "!!INVALID SECTOR TYPE!!"},
      {-1, "!!INVALID SECTOR TYPE!!"},
      {32767, "!!INVALID SECTOR TYPE!!"},
  };
  for (const sectorcase& c : cases) {
    SCOPED_TRACE(c.value);
    console::use_headless();
    tmudenv::x = 1;
    tmudenv::y = 1;
    here->sectortype = c.value;
    show();
    walktest::expectrows(2, {row({{"Cellar ", 6}, {"[", 8}, {"3005", 15}, {"] [", 8}, {c.name, 7}, {"]", 8}})});
  }
}

TEST_F(roomdisplay, ExtrasAreListedInSlotOrderInUpperCaseAndStayStoredAsTyped) {
  // Slots without a keyword stay null and get no extra description, which leaves gaps between the
  // used slots 2, 4 and 7. The display has to step over the gaps.
  const char* keywords[extra_count] = {};
  keywords[7] = "sign";
  keywords[2] = "brass lamp";
  keywords[4] = "old %s note";
  for (int slot = 0; slot < extra_count; ++slot) {
    if (keywords[slot] == nullptr) continue;
    here->roomextra[slot] = std::make_unique<troomextra>();
    here->roomextra[slot]->keywordlist = keywords[slot];
  }
  show();
  // Upper case applies to every letter, so even "%s" turns into "%S". The checks that follow make
  // sure that the change is made on a copy and the stored keywords keep their case.
  walktest::expectrows(4, {row({{"Extras: ", 7}, {"[ ", 8}, {"(BRASS LAMP) (OLD %S NOTE) (SIGN) ", 7}, {"]", 8}})});
  EXPECT_EQ(here->roomextra[2]->keywordlist, "brass lamp");
  EXPECT_EQ(here->roomextra[4]->keywordlist, "old %s note");
  EXPECT_EQ(here->roomextra[7]->keywordlist, "sign");
}

TEST_F(roomdisplay, DescriptionIsWrittenLineByLineInItsColours) {
  struct desccase {
    const char* name;
    std::string text;
    colorarray colors;
    std::vector<row> rows;  // from screen row 4
  };
  const coloured twolines{{"A ", 11}, {"cold", 12}, {" room.\n", 11}, {"Wind howls.\n", 14}};
  // With no line feed at the end the cursor is still on the text's row when the description is
  // done, and the display has to start a new row itself.
  const coloured open{{"Dark.", 9}};
  const std::vector<desccase> cases = {
      {"line feeds start each line at column 1",
       twolines.text,
       twolines.colors,
       {row({{"A ", 11}, {"cold", 12}, {" room.", 11}}), row({{"Wind howls.", 14}}),
        row({{"Extras: ", 7}, {"[ ", 8}, {"* ", 7}, {"]", 8}})}},
      // A file may end a description on its last line, without a line break.
      {"without a final line feed the extras line still starts a row",
       open.text,
       open.colors,
       {row({{"Dark.", 9}}), row({{"Extras: ", 7}, {"[ ", 8}, {"* ", 7}, {"]", 8}}), row({{"Exits:", 7}})}},
      {"without colours the text keeps the colour of the flag line",
       "Dim.\n",
       std::nullopt,
       {row({{"Dim.", 8}}), row({{"Extras: ", 7}, {"[ ", 8}, {"* ", 7}, {"]", 8}})}},
  };
  for (const desccase& c : cases) {
    SCOPED_TRACE(c.name);
    console::use_headless();
    tmudenv::x = 1;
    tmudenv::y = 1;
    here->roomdescription = c.text;
    // An absent colour array differs from a colour of its own: the text then goes on in 8, the
    // colour of the bracket that closed the flag line.
    here->roomdescription_colors = c.colors;
    show();
    walktest::expectrows(4, c.rows);
  }
}

TEST_F(roomdisplay, ExitLinesShowLabelsTargetsAndDoors) {
  // A target of -1 makes a window. The defaults describe an exit without a door, so a case names
  // just the values it is about.
  struct exitspec {
    int direction;
    std::int32_t target;
    std::int16_t doorflag = 0;
    std::string keywords = "";
    std::int32_t key = 0;
  };
  struct exitcase {
    const char* name;
    std::vector<exitspec> exits;
    std::vector<row> rows;  // from screen row 6, the row after "Exits:"
    // Where the cursor must stand after the last exit. It is on column 1 of a new row unless the
    // display ends with the door part of a window.
    int endx, endy;
    std::string log;
  };
  // The lines logged ahead of the one that names the two rooms. They are expected again in front
  // of each link.
  const std::string foreign =
      "Queer range check error in troom::look_at_item().\n"
      "  Perhaps connection to the room in other zone.\n";
  // A door is shown by its flag alone: with -1 the keyword and key are set and still left out, and
  // with 2 the door appears although its keyword is empty. After the door part of a window no new
  // row is started, so the next exit follows on the same row, and as the last thing "(HATCH)
  // [PICKPROOF] Key: [5]" leaves the cursor behind its 28 characters, in column 29.
  const std::vector<exitcase> cases = {
      {"built targets by name, written as stored",
       {{0, 3001}, {3, 3002}},
       {row({{"[", 8}, {"North", 11}, {"] ", 8}, {"Great Hall ", 7}, {"[", 8}, {"3001", 15}, {"] ", 8}}),
        row({{"[", 8}, {"West ", 11}, {"] ", 8}, {"Hall of 100%d ", 7}, {"[", 8}, {"3002", 15}, {"] ", 8}}), row("")},
       1, 8, ""},
      {"empty slot of this zone",
       {{1, 3007}},
       {row({{"[", 8}, {"East ", 11}, {"] ", 8}, {">>Unbuilded room<< ", 7}, {"[", 8}, {"3007", 15}, {"] ", 8}}), row("")},
       1, 7, ""},
      {"targets in other zones on both sides",
       {{2, 2950}, {4, 3200}},
       {row({{"[", 8}, {"South", 11}, {"] ", 8}, {">>Unbuilded room (in another zone)<< ", 7}, {"[", 8}, {"2950", 15},
             {"] ", 8}}),
        row({{"[", 8}, {"Up   ", 11}, {"] ", 8}, {">>Unbuilded room (in another zone)<< ", 7}, {"[", 8}, {"3200", 15},
             {"] ", 8}})},
       1, 8,
       foreign + "  (Link to room 2950 in room 3005).\n" + foreign + "  (Link to room 3200 in room 3005).\n"},
      {"door kinds: none for 0 and below, NORMAL for 1, PICKPROOF above",
       {{1, 3001, -1, "gate", 9}, {3, 3001, 1, "oak door", 3010}, {4, 3001, 2, "", -1}, {5, 3001, 7, "trapdoor", 40000}},
       {row({{"[", 8}, {"East ", 11}, {"] ", 8}, {"Great Hall ", 7}, {"[", 8}, {"3001", 15}, {"] ", 8}}),
        row({{"[", 8}, {"West ", 11}, {"] ", 8}, {"Great Hall ", 7}, {"[", 8}, {"3001", 15}, {"] ", 8},
             {"(OAK DOOR) ", 7}, {"[", 8}, {"NORMAL", 7}, {"] Key: [", 8}, {"3010", 15}, {"]", 8}}),
        row({{"[", 8}, {"Up   ", 11}, {"] ", 8}, {"Great Hall ", 7}, {"[", 8}, {"3001", 15}, {"] ", 8}, {"() ", 7},
             {"[", 8}, {"PICKPROOF", 7}, {"] Key: [", 8}, {"-1", 15}, {"]", 8}}),
        row({{"[", 8}, {"Down ", 11}, {"] ", 8}, {"Great Hall ", 7}, {"[", 8}, {"3001", 15}, {"] ", 8},
             {"(TRAPDOOR) ", 7}, {"[", 8}, {"PICKPROOF", 7}, {"] Key: [", 8}, {"40000", 15}, {"]", 8}})},
       1, 10, ""},
      {"window with a door: label alone, door part next, the next exit right after it",
       {{0, -1, 1, "grate", 0}, {1, 3001}},
       {row({{"{", 8}, {"North", 11}, {"}", 8}}),
        row({{"(GRATE) ", 7}, {"[", 8}, {"NORMAL", 7}, {"] Key: [", 8}, {"0", 15}, {"]", 8}, {"[", 8}, {"East ", 11},
             {"] ", 8}, {"Great Hall ", 7}, {"[", 8}, {"3001", 15}, {"] ", 8}}),
        row("")},
       1, 8, ""},
      {"window without a door",
       {{4, -1}, {5, 3001}},
       {row({{"{", 8}, {"Up   ", 11}, {"}", 8}}),
        row({{"[", 8}, {"Down ", 11}, {"] ", 8}, {"Great Hall ", 7}, {"[", 8}, {"3001", 15}, {"] ", 8}})},
       1, 8, ""},
      {"window with a door as the last exit ends without a line break",
       {{5, -1, 2, "hatch", 5}},
       {row({{"{", 8}, {"Down ", 11}, {"}", 8}}),
        row({{"(HATCH) ", 7}, {"[", 8}, {"PICKPROOF", 7}, {"] Key: [", 8}, {"5", 15}, {"]", 8}}), row("")},
       29, 7, ""},
  };
  for (const exitcase& c : cases) {
    SCOPED_TRACE(c.name);
    console::use_headless();
    logreset();
    // A warning is logged once for a room and target. Forgetting the earlier ones keeps the
    // expected log of a case independent of the cases before it.
    forgetdisplaywarnings();
    tmudenv::x = 1;
    tmudenv::y = 1;
    // The room is shared by all cases, so exits left from the last one would show up in the next.
    for (auto& exit : here->dirfield) exit.reset();
    for (const exitspec& e : c.exits) {
      tdirfield& exit = addexit(*here, e.direction, e.target);
      exit.doorflag = e.doorflag;
      exit.keywordlist = e.keywords;
      exit.keynumber = e.key;
    }
    show();
    walktest::expectrows(5, {row({{"Exits:", 7}})});
    walktest::expectrows(6, c.rows);
    EXPECT_EQ(cursorx(), c.endx);
    EXPECT_EQ(cursory(), c.endy);
    EXPECT_EQ(tmudenv::x, c.endx);
    EXPECT_EQ(tmudenv::y, c.endy);
    EXPECT_EQ(colour(), 7);
    EXPECT_EQ(logtext(), c.log);
  }
  // Relies on the hatch case being the last in the table, since its exit is the one still in the
  // room here.
  EXPECT_EQ(here->dirfield[5]->keywordlist, "hatch");  // shown in upper case, kept as typed
}

// A room of a tbaMUD file: tbaMUD's names for its flags and sectors, its hidden doors, and
// its trigger numbers on a line under the extras.
TEST_F(roomdisplay, TbamudRoomShowsItsNamesHiddenDoorsAndTriggers) {
  // This form makes the room use tbaMUD's tables. Four flag bits are set but three names are
  // expected, so one of the bits has no name and is passed over. Door flag 3 reads HIDDEN and 4
  // PICKPROOF HIDDEN, while the other family shows PICKPROOF for what is above 1.
  here->forms.sixfield = true;
  here->roombitv = 1 | (1 << 12) | (1 << 16) | (1 << 17);
  here->sectortype = 8;
  here->triggers = {1200, 3017};
  tdirfield& panel = addexit(*here, 0, 3001);
  panel.doorflag = 3;
  panel.keywordlist = "panel";
  panel.keynumber = -1;
  tdirfield& vault = addexit(*here, 1, 3001);
  vault.doorflag = 4;
  vault.keywordlist = "vault";
  vault.keynumber = 3010;
  show();
  walktest::expectrows(2, {
                              row({{"Cellar ", 6}, {"[", 8}, {"3005", 15}, {"] [", 8}, {"FLYING", 7}, {"]", 8}}),
                              row({{"[ ", 8}, {"DARK HOUSECRASH WORLDMAP ", 7}, {"]", 8}}),
                              row({{"Extras: ", 7}, {"[ ", 8}, {"* ", 7}, {"]", 8}}),
                              row({{"Triggers: ", 7}, {"[ ", 8}, {"1200 3017 ", 15}, {"]", 8}}),
                              row({{"Exits:", 7}}),
                              row({{"[", 8}, {"North", 11}, {"] ", 8}, {"Great Hall ", 7}, {"[", 8}, {"3001", 15},
                                   {"] ", 8}, {"(PANEL) ", 7}, {"[", 8}, {"HIDDEN", 7}, {"] Key: [", 8},
                                   {"-1", 15}, {"]", 8}}),
                              row({{"[", 8}, {"East ", 11}, {"] ", 8}, {"Great Hall ", 7}, {"[", 8}, {"3001", 15},
                                   {"] ", 8}, {"(VAULT) ", 7}, {"[", 8}, {"PICKPROOF HIDDEN", 7},
                                   {"] Key: [", 8}, {"3010", 15}, {"]", 8}}),
                          });
  // The same numbers in a room of another server family: that family's names.
  console::use_headless();
  tmudenv::x = 1;
  tmudenv::y = 1;
  // The flags and the sector stay as they were and just the form changes: sector 8 turns from
  // FLYING into UNDERWATER, and of the flag names DARK alone is left. Clearing the triggers takes
  // their line away, so "Exits:" moves up a row.
  here->forms.sixfield = false;
  here->triggers.clear();
  show();
  walktest::expectrows(2, {
                              row({{"Cellar ", 6}, {"[", 8}, {"3005", 15}, {"] [", 8}, {"UNDERWATER", 7}, {"]", 8}}),
                              row({{"[ ", 8}, {"DARK ", 7}, {"]", 8}}),
                              row({{"Extras: ", 7}, {"[ ", 8}, {"* ", 7}, {"]", 8}}),
                              row({{"Exits:", 7}}),
                          });
}

// A room of an area file: its family's names for flags, sector and locks, and the lines it
// keeps unedited (ROM's heal, clan and owner, GodWars' room texts by their input).
TEST_F(roomdisplay, AreaRoomShowsItsFamilysNamesAndWhatItKeeps) {
  // The rows share one set of flag bits and one sector and differ in family, lock and kept lines.
  // A null in items means that no "Kept:" line may appear at all.
  const struct {
    serverfamily family;
    std::int16_t lock;
    std::string kept;
    const char* sector;
    const char* flags;
    const char* door;
    const char* items;
  } cases[] = {
      {serverfamily::rom, 3, "H 150\nC lightkeepers~\nO Marn~\n", "DESERT", "DARK NOWHERE ", "NOPASS",
       "H 150, C lightkeepers, O Marn"},
      {serverfamily::envy, 7, "", "DESERT", "DARK UNDERGROUND ", "BASHPROOF PASSPROOF", nullptr},
      {serverfamily::merc, 2, "T\n  pray~\nA soft light.\nIt fills the shrine.~\ncopy~\nprayer~\n1 0 0\nT\nwish~\na~\nb~\nc~\n1 2 3\n",
       "DESERT", "DARK ", "PICKPROOF", "T pray, T wish"},
  };
  for (const auto& c : cases) {
    console::use_headless();
    tmudenv::x = 1;
    tmudenv::y = 1;
    here->forms.family = c.family;
    // Three bits are set: 0, 4 and 19. Each family names those it knows, so the same number reads
    // DARK NOWHERE in one and plain DARK in another. Sector 10, invalid in the default tables, is
    // DESERT in all three.
    here->roombitv = 1 | 16 | 524288;
    here->sectortype = 10;
    here->keptlines = c.kept;
    tdirfield& gate = addexit(*here, 0, 3001);
    gate.doorflag = c.lock;
    gate.keywordlist = "gate";
    gate.keynumber = 3010;
    show();
    std::vector<row> rows = {
        row({{"Cellar ", 6}, {"[", 8}, {"3005", 15}, {"] [", 8}, {c.sector, 7}, {"]", 8}}),
        row({{"[ ", 8}, {c.flags, 7}, {"]", 8}}),
        row({{"Extras: ", 7}, {"[ ", 8}, {"* ", 7}, {"]", 8}}),
    };
    // The line stands between the extras and the exits, so the rows after it move down by one when
    // it is there.
    if (c.items) rows.push_back(row({{"Kept: ", 7}, {"[ ", 8}, {c.items, 15}, {" ]", 8}}));
    rows.push_back(row({{"Exits:", 7}}));
    rows.push_back(row({{"[", 8}, {"North", 11}, {"] ", 8}, {"Great Hall ", 7}, {"[", 8}, {"3001", 15}, {"] ", 8},
                        {"(GATE) ", 7}, {"[", 8}, {c.door, 7}, {"] Key: [", 8}, {"3010", 15}, {"]", 8}}));
    walktest::expectrows(2, rows);
  }
}

// A carriage return, a line feed or any other control byte in a stored text shows as its
// glyph where it stands and moves nothing: the line keeps its layout. Only the line feeds of
// a description end its lines.
TEST_F(roomdisplay, ControlBytesOfStoredTextsShowAsGlyphs) {
  // The line feed at the end of the name must not break the head line: the number and sector
  // follow it on the same row.
  here->roomname = "Ferry\rLanding\n";
  room_at(wld, 1)->roomname = "Great\rHall";
  tdirfield& exit = addexit(*here, 0, 3001);
  exit.doorflag = 1;
  exit.keywordlist = "oak\rdoor";
  here->roomextra[0] = std::make_unique<troomextra>();
  here->roomextra[0]->keywordlist = "sign\r\x1b";
  here->roomdescription = "Wet\rplanks.\nTar\x07.\n";
  // One colour byte for each byte of the text, control bytes and line feeds included, so the sizes
  // stay equal when the text above is changed.
  here->roomdescription_colors = std::string(here->roomdescription.size(), '\x0b');
  show();
  walktest::expectrows(2, {
      row({{"Ferry\rLanding\n ", 6}, {"[", 8}, {"3005", 15}, {"] [", 8}, {"INSIDE", 7}, {"]", 8}}),
      row({{"[ ", 8}, {"* ", 7}, {"]", 8}}),
      row({{"Wet\rplanks.", 11}}),
      row({{"Tar\x07.", 11}}),
      row({{"Extras: ", 7}, {"[ ", 8}, {"(SIGN\r\x1b) ", 7}, {"]", 8}}),
      row({{"Exits:", 7}}),
      row({{"[", 8}, {"North", 11}, {"] ", 8}, {"Great\rHall ", 7}, {"[", 8}, {"3001", 15}, {"] ", 8},
           {"(OAK\rDOOR) ", 7}, {"[", 8}, {"NORMAL", 7}, {"] Key: [", 8}, {"-1", 15}, {"]", 8}}),
  });
  EXPECT_EQ(here->roomname, "Ferry\rLanding\n");  // the text keeps its bytes
}

TEST_F(roomdisplay, ExitIntoAnotherZoneIsLoggedOncePerRoomAndTarget) {
  addexit(*here, 0, 2950);
  troom& hall = *room_at(wld, 1);
  addexit(hall, 2, 2950);
  const std::string head =
      "Queer range check error in troom::look_at_item().\n"
      "  Perhaps connection to the room in other zone.\n";

  // Shown twice, logged once: the second display of the same room and target adds nothing.
  show();
  show();
  EXPECT_EQ(logtext(), head + "  (Link to room 2950 in room 3005).\n");

  // The hall leads to the same target 2950 from another room, which is a new pair and is logged.
  // Adding 2951 makes a third pair; the displays after that repeat known pairs and must leave the
  // log as it is.
  look_at_item(hall, env);
  addexit(*here, 1, 2951);
  show();
  look_at_item(hall, env);
  show();
  EXPECT_EQ(logtext(), head + "  (Link to room 2950 in room 3005).\n" + head + "  (Link to room 2950 in room 3001).\n" +
                           head + "  (Link to room 2951 in room 3005).\n");
}

TEST_F(roomdisplay, MissingWorldIsFatalOnlyForExitsThatLeadSomewhere) {
  struct worldcase {
    const char* name;
    std::int32_t target;
    bool fatal;
  };
  // The world pointer is needed to look up a target, whether it lies in this zone or not. A window
  // has no target, so its display has to finish without the pointer.
  const worldcase cases[] = {
      {"exit to a room", 3001, true},
      {"exit into another zone", 2950, true},
      {"window exit", -1, false},
  };
  for (const worldcase& c : cases) {
    SCOPED_TRACE(c.name);
    console::use_headless().push(console::key::enter);  // the key a fatal end waits for
    logreset();
    forgetdisplaywarnings();
    tmudenv::x = 1;
    tmudenv::y = 1;
    addexit(*here, 0, c.target);
    // The pointer is taken away for the display alone and put back before the checks, so that the
    // next case starts with a whole room.
    here->wld = nullptr;
    bool ended = false;
    try {
      show();
    } catch (const fatalerror& e) {
      ended = true;
      EXPECT_EQ(endonfatal(e), 1);
    }
    here->wld = &wld;
    // Compared with the flag of the case in both directions: a fatal end that does not come fails
    // the test just like one that should not have come.
    EXPECT_EQ(ended, c.fatal);
    EXPECT_EQ(logtext().find("Pointer to world missing in troom::look_at_item().\n") != std::string::npos, c.fatal);
  }
}

// A line longer than a row goes on at a blank: the number in brackets stays whole.
TEST_F(roomdisplay, LongExitLineGoesOnAtABlank) {
  const std::string names[] = {
      "The Northwest End Of The Great Concourse Before The Temple Of Midgaard",  // "[" in column 80
      "The Northwest End Of The Great Concourse Beside The Temple Of Midgard",   // "[3" in 79-80
  };
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    console::use_headless();
    // The exit is put together by hand, with the number 3001 and its slot 1 both filled in.
    // "[North] " takes 8 columns; the first name has 70 characters and a blank after it, which
    // puts the bracket in column 80, and the second name is one character shorter.
    here->dirfield[0] = std::make_unique<tdirfield>();
    here->dirfield[0]->roomlinked = 3001;
    here->dirfield[0]->rroomlinked = 1;
    room_at(wld, 1)->roomname = name;
    env.x = 1;
    env.y = 1;
    show();
    walktest::expecttexts(6, {"[North] " + name, "[3001]", ""});
  }
}

TEST_F(roomdisplay, LongDisplayScrollsInsideRowsOneToTwentyThree) {
  for (int line = 1; line <= 30; ++line) here->roomdescription += "line " + std::to_string(line) + "\n";
  here->roomdescription_colors = std::string(here->roomdescription.size(), '\x0b');
  // Rows 24 and 25 are filled before the display in a colour of their own, and their colours are
  // kept for comparison. Scrolling that reached past row 23 would move or recolour them.
  console::gotoxy(1, 24);
  console::textcolor(4);
  console::cputs("row twenty-four");
  console::gotoxy(1, 25);
  console::cputs("bottom bar");
  const std::string fg24 = console::row_fg(24), fg25 = console::row_fg(25);

  show();
  // 36 rows of output from row 2 on: the first 13 have scrolled out of the window.
  walktest::expecttexts(1, {"line 11"});
  walktest::expecttexts(20, {"line 30", "Extras: [ * ]", "Exits:", "  None.", "row twenty-four", "bottom bar"});
  EXPECT_EQ(console::row_fg(24), fg24);
  EXPECT_EQ(console::row_fg(25), fg25);
  EXPECT_EQ(cursorx(), 8);
  EXPECT_EQ(cursory(), 23);
}

TEST_F(roomdisplay, ExitAndExtraDescriptionsStartOnTheRowAfterTheSavedCursor) {
  const coloured fog{{"Fog.\n", 9}, {"More fog.", 14}};
  // Neither record belongs to a room: the two overloads need nothing but the description and its
  // colours.
  tdirfield exit;
  exit.description = fog.text;
  exit.description_colors = fog.colors;
  troomextra extra;
  extra.description = fog.text;
  extra.description_colors = fog.colors;
  struct recordcase {
    const char* name;
    std::function<void(tmudenv&)> look;
  };
  const recordcase cases[] = {
      {"exit", [&](tmudenv& s) { look_at_item(exit, s); }},
      {"extra description", [&](tmudenv& s) { look_at_item(extra, s); }},
  };
  for (const recordcase& c : cases) {
    SCOPED_TRACE(c.name);
    console::use_headless();
    // The saved position and the live cursor are set apart on purpose. The text has to begin on
    // row 4, below the saved row 3, and not near row 24 where the other screen left the cursor.
    tmudenv::x = 4;
    tmudenv::y = 3;
    console::window(1, 1, 80, 25);  // another screen had the console
    console::gotoxy(50, 24);
    c.look(env);
    walktest::expectrows(3, {row(""), row({{"Fog.", 9}}), row({{"More fog.", 14}}), row("")});
    // "More fog." has nine characters, so the cursor ends in column 10 of row 5. Its second line
    // has no line feed, and none is added.
    EXPECT_EQ(cursorx(), 10);
    EXPECT_EQ(cursory(), 5);
    EXPECT_EQ(tmudenv::x, 10);
    EXPECT_EQ(tmudenv::y, 5);
    EXPECT_EQ(colour(), 14);  // no reset after the text
    // The display has to bring back its own window, since the one set above reaches down to row
    // 25.
    EXPECT_EQ(console::model().win_bottom, 23);
  }
}

TEST(colorprint, WritesEachCharacterInItsColour) {
  struct printcase {
    const char* name;
    std::string text;
    colorarray colors;
    int startfg;
    std::vector<row> rows;  // from screen row 1
    // The colour and the cursor that the writer leaves behind; it puts neither back.
    int endfg, endx, endy;
  };
  // Colours are matched by position, and a line feed uses one up without showing it: in "ab\ncd"
  // the third byte goes to the line feed, so c is written in 4. Where the array ends early the
  // last colour stays in force, and where there is none the start colour does.
  const std::vector<printcase> cases = {
      {"one colour per character", "abc", std::string("\x01\x02\x03"), 7, {row({{"a", 1}, {"b", 2}, {"c", 3}})}, 3, 4, 1},
      {"a short array leaves the rest in the colour last set", "abcd", std::string("\x0c"), 5,
       {row({{"abcd", 12}})}, 12, 5, 1},
      {"no array: the current colour", "abcd", std::nullopt, 5, {row({{"abcd", 5}})}, 5, 5, 1},
      {"empty text writes nothing and sets no colour", "", std::string(), 5, {row("")}, 5, 1, 1},
      {"a line feed returns to column 1", "ab\ncd", std::string("\x01\x02\x03\x04\x05"), 7,
       {row({{"a", 1}, {"b", 2}}), row({{"c", 4}, {"d", 5}})}, 5, 3, 2},
      {"percent signs are written as they are", "5%d%%", std::nullopt, 7, {row("5%d%%")}, 7, 6, 1},
  };
  for (const printcase& c : cases) {
    SCOPED_TRACE(c.name);
    console::use_headless();
    console::textcolor(c.startfg);
    colorprint(c.text, c.colors);
    walktest::expectrows(1, c.rows);
    EXPECT_EQ(console::model().attr & 0x0F, c.endfg);
    EXPECT_EQ(console::wherex(), c.endx);
    EXPECT_EQ(console::wherey(), c.endy);
  }
}

}  // namespace
