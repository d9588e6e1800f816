// The sector and room flag lists in the side panel (screen columns 51-79, rows 2-12): marks,
// highlight, wrap-around and what Enter stores. Positions are 1-based screen columns and rows.
#include "console/headless.h"
#include "roomedit/fixture.h"

namespace roomedit_test {
namespace {

using namespace console::key;

class listeditors : public editorfixture {
 protected:
  troom* room = nullptr;

  void SetUp() override {
    editorfixture::SetUp();
    room = &addroom(3001, "The Temple");
    open(3001);
  }

  // Opens the main menu item (4 sector type, 5 room flags), plays the script inside the
  // list, leaves the list with Esc and the room editor with Esc.
  void runlist(int item, const keyscript& script) {
    for (int i = 0; i < item; ++i) push({down});
    push({enter});
    play(script);
    push({esc, esc});
    run();
  }

  std::string panelrow(int row) { return console::text_at(51, row, 29); }
};

TEST_F(listeditors, SectorListMarksTheRoomsSector) {
  room->sectortype = 3;
  runlist(4, {});
  const char* names[] = {"INSIDE", "CITY", "FIELD", "FOREST", "HILLS", "MOUNTAIN",
                         "WATER_SWIM", "WATER_NOSWIM", "UNDERWATER", "FLYING"};
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(panelrow(2 + i), pad("  " + (i == 3 ? mark + " " : "  ") + names[i], 29)) << names[i];
  EXPECT_EQ(panelrow(12), pad("  Back to room edit", 29));
  EXPECT_EQ(highlighted(51, 2, 79, 12), (litrun{53, 2, 8}));
  EXPECT_EQ(console::text_at(3, 14, 77), blanks(77));
}

TEST_F(listeditors, SectorOutsideTableShowsNoMark) {
  room->sectortype = 12;
  runlist(4, {});
  for (int row = 2; row <= 11; ++row) EXPECT_EQ(console::char_at(53, row), ' ') << "row " << row;
  EXPECT_EQ(room->sectortype, 12);
}

TEST_F(listeditors, FlagListMarksSetBitsAndExitAtTopRight) {
  room->roombitv = 1 | 8 | 1024;
  runlist(5, {});
  const char* names[] = {"DARK", "DEATH", "NOMOB", "INDOORS", "PEACEFUL", "SOUNDPROOF",
                         "NOTRACK", "NOMAGIC", "TUNNEL", "PRIVATE", "GODROOM"};
  for (int i = 0; i < 11; ++i) {
    std::string row = pad("  " + ((i == 0 || i == 3 || i == 10) ? mark + " " : "  ") + names[i], 18);
    if (i == 0) row += "Exit";
    EXPECT_EQ(panelrow(2 + i), pad(row, 29)) << names[i];
  }
  EXPECT_EQ(highlighted(51, 2, 79, 12), (litrun{53, 2, 6}));
}

struct navcase {
  const char* name;
  int item;         // 4 sector type, 5 room flags
  keyscript moves;
  litrun lit;
};

void PrintTo(const navcase& c, std::ostream* os) { *os << c.name; }

class listnav : public listeditors, public ::testing::WithParamInterface<navcase> {};

TEST_P(listnav, UpAndDownWrap) {
  const navcase& c = GetParam();
  runlist(c.item, c.moves);
  EXPECT_EQ(highlighted(51, 2, 79, 12), c.lit);
  EXPECT_EQ(keys->cursor_at(static_cast<std::size_t>(c.item) + 1 + c.moves.size()), std::pair(c.lit.x, c.lit.y));
  EXPECT_EQ(room->sectortype, 0);
  EXPECT_EQ(room->roombitv, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, listnav,
    ::testing::Values(
        navcase{"SectorUpFromFirstToBack", 4, {up}, {53, 12, 17}},
        navcase{"SectorDownFromBackToFirst", 4, {up, down}, {53, 2, 8}},
        navcase{"SectorDownToCity", 4, {down}, {53, 3, 6}},
        navcase{"SectorOtherKeyNothing", 4, {left, right}, {53, 2, 8}},
        navcase{"FlagUpFromDarkToExit", 5, {up}, {69, 2, 4}},
        navcase{"FlagUpFromExitToGodroom", 5, {up, up}, {53, 12, 9}},
        navcase{"FlagDownFromGodroomToExit", 5, {up, up, down}, {69, 2, 4}},
        navcase{"FlagDownFromExitToDark", 5, {up, down}, {53, 2, 6}}),
    [](const auto& info) { return std::string(info.param.name); });

struct entercase {
  const char* name;
  int item;
  std::int16_t sector;
  std::int32_t bits;
  keyscript moves;  // Enter included; the list is then left with Esc
  std::int16_t newsector;
  std::int32_t newbits;
};

void PrintTo(const entercase& c, std::ostream* os) { *os << c.name; }

class listenter : public listeditors, public ::testing::WithParamInterface<entercase> {};

TEST_P(listenter, EnterStoresAtOnce) {
  const entercase& c = GetParam();
  room->sectortype = c.sector;
  room->roombitv = c.bits;
  runlist(c.item, c.moves);
  EXPECT_EQ(room->sectortype, c.newsector);
  EXPECT_EQ(room->roombitv, c.newbits);
}

constexpr std::int32_t high = 0x800 | 0x10000 | 0x40000000;  // bits no row names

INSTANTIATE_TEST_SUITE_P(
    Keys, listenter,
    ::testing::Values(
        entercase{"SectorChosen", 4, 0, 0, {down, down, enter}, 2, 0},
        entercase{"SectorChosenTwiceLastWins", 4, 12, 0, {down, enter, down, enter}, 2, 0},
        entercase{"FlagSet", 5, 0, 0, {down, enter}, 0, 2},
        entercase{"FlagCleared", 5, 0, 1 | 2, {enter}, 0, 2},
        entercase{"FlagTwiceUnchanged", 5, 0, 5, {down, down, enter, enter}, 0, 5},
        entercase{"HighBitsKept", 5, 0, high, {enter, up, up, enter, down, down, enter}, 0, high | 1024}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(listeditors, EnterOnLastRowLeaves) {
  // Enter on "Back to room edit" / "Exit" leaves the list; the final Esc leaves the editor.
  for (int item : {4, 5}) {
    for (int i = 0; i < item; ++i) push({down});
    push({enter, up, enter, esc});
    run();
  }
}

// A room of a tbaMUD file lists tbaMUD's sectors (8 and 9 the other way round) and its six
// more flags, under "Exit" from column 66; Up and Down go through all of them in the order
// they are drawn: the first column, "Exit" at the top of the second, the flags below it.
TEST_F(listeditors, TbamudRoomListsItsFamilysNames) {
  room->forms.sixfield = true;
  room->sectortype = 8;
  runlist(4, {});
  EXPECT_EQ(panelrow(10), pad("  " + mark + " FLYING", 29));
  EXPECT_EQ(panelrow(11), pad("    UNDERWATER", 29));

  room->roombitv = 1 | (1 << 12);
  runlist(5, {up, up});
  const char* first[] = {"DARK", "DEATH", "NOMOB", "INDOORS", "PEACEFUL", "SOUNDPROOF",
                         "NOTRACK", "NOMAGIC", "TUNNEL", "PRIVATE", "GODROOM"};
  const char* more[] = {"HOUSE", "HOUSECRASH", "ATRIUM", "OLC", "BFS_MARK", "WORLDMAP"};
  for (int i = 0; i < 11; ++i) {
    std::string row = pad("  " + (i == 0 ? mark + " " : "  ") + first[i], 15);
    if (i == 0) row = pad(row, 18) + "Exit";
    if (i >= 1 && i <= 6) row += (i == 2 ? mark + " " : "  ") + more[i - 1];
    EXPECT_EQ(panelrow(2 + i), pad(row, 29)) << first[i];
  }
  EXPECT_EQ(highlighted(51, 2, 79, 12), (litrun{66, 7, 10})) << "Up, Up from DARK: WORLDMAP, BFS_MARK";

  runlist(5, {up, enter, up, enter, down, down, enter});
  EXPECT_EQ(room->roombitv, (1 << 12) | (1 << 15) | (1 << 16)) << "DARK cleared, BFS_MARK and WORLDMAP set";
}

// The area families' rooms list their own names: Merc's eleven sectors (the desert at the top
// of the second column) and eight flags, "Exit" the last row; ROM's fourteen flags, three of
// them in the second column under "Exit"; Enter switches the flag of the row drawn.
TEST_F(listeditors, AreaRoomsListTheirFamilysNames) {
  room->forms.family = serverfamily::merc;
  room->sectortype = 10;
  runlist(4, {up, up});
  EXPECT_EQ(panelrow(2), pad("    INSIDE", 15) + pad(mark + " DESERT", 14));
  EXPECT_EQ(panelrow(10), pad("    UNUSED", 29));
  EXPECT_EQ(panelrow(11), pad("    AIR", 29));
  EXPECT_EQ(panelrow(12), pad("  Back to room edit", 29));
  EXPECT_EQ(highlighted(51, 2, 79, 12), (litrun{66, 2, 8})) << "Up, Up from INSIDE: past Back, DESERT";
  room->sectortype = 0;
  runlist(4, {up, up, enter});
  EXPECT_EQ(room->sectortype, 10);

  room->roombitv = 4;
  runlist(5, {up, up, enter});
  const char* merc[] = {"DARK", "NO_MOB", "INDOORS", "PRIVATE", "SAFE", "SOLITARY", "PET_SHOP", "NO_RECALL"};
  for (int i = 0; i < 8; ++i) {
    std::string row = pad("  " + (i == 1 || i == 7 ? mark + " " : "  ") + merc[i], 18);
    if (i == 0) row += "Exit";
    EXPECT_EQ(panelrow(2 + i), pad(row, 29)) << merc[i];
  }
  EXPECT_EQ(panelrow(10), blanks(29));
  EXPECT_EQ(room->roombitv, 4 | 8192) << "Up, Up from DARK: past Exit, NO_RECALL";

  room->forms.family = serverfamily::rom;
  room->roombitv = 0;
  runlist(5, {up, enter});
  EXPECT_EQ(panelrow(2), pad("    DARK", 18) + pad("Exit", 11));
  EXPECT_EQ(panelrow(3), pad("    NO_MOB", 15) + pad("  NEWBIES_ONLY", 14));
  EXPECT_EQ(panelrow(5), pad("    PRIVATE", 15) + pad(mark + " NOWHERE", 14));
  EXPECT_EQ(room->roombitv, 524288) << "Up from DARK: NOWHERE";
}

class tbamudflagnav : public listnav {};

TEST_P(tbamudflagnav, ReachesTheFlagsInTheOrderDrawn) {
  room->forms.sixfield = true;
  const navcase& c = GetParam();
  runlist(c.item, c.moves);
  EXPECT_EQ(highlighted(51, 2, 79, 12), c.lit);
  EXPECT_EQ(room->roombitv, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, tbamudflagnav,
    ::testing::Values(
        navcase{"UpFromHouseToExit", 5, {up, up, up, up, up, up, up}, {69, 2, 4}},
        navcase{"UpFromExitToGodroom", 5, {up, up, up, up, up, up, up, up}, {53, 12, 9}},
        navcase{"DownFromGodroomToExit", 5, {up, up, up, up, up, up, up, up, down}, {69, 2, 4}},
        navcase{"DownFromExitToHouse", 5, {up, up, up, up, up, up, up, down}, {66, 3, 7}},
        navcase{"UpFromDarkToWorldmap", 5, {up}, {66, 8, 10}},
        navcase{"DownFromWorldmapToDark", 5, {up, down}, {53, 2, 6}}),
    [](const auto& info) { return std::string(info.param.name); });

// "Exit" in the middle of the rows leaves the list and switches no flag.
TEST_F(listeditors, TbamudExitBetweenTheColumnsLeaves) {
  room->forms.sixfield = true;
  for (int i = 0; i < 5; ++i) push({down});
  push({enter, up, up, up, up, up, up, up, enter, esc});
  run();
  EXPECT_EQ(room->roombitv, 0);
}

TEST_F(listeditors, ChosenSectorMovesTheMark) {
  runlist(4, {down, down, enter});
  EXPECT_EQ(panelrow(2), pad("    INSIDE", 29));
  EXPECT_EQ(panelrow(4), pad("  " + mark + " FIELD", 29));
  EXPECT_EQ(highlighted(51, 2, 79, 12), (litrun{53, 4, 7}));
}

}  // namespace
}  // namespace roomedit_test
