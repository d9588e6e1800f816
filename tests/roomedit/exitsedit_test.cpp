// The exits editor: the table in the side panel (screen columns 51-79, rows 2-10), the
// highlight and the field line (row 14), the column actions and the previews in the view
// (row 16). Positions are 1-based screen columns and rows.
#include "console/headless.h"
#include "roomedit/panel.h"
#include "world/format.h"

namespace roomedit_test {
namespace {

using namespace console::key;

// A row of the table as columns 51-79 show it.
std::string exitrow(const std::string& direction, const std::string& link, const std::string& door,
                    const std::string& key) {
  return pad("  " + pad(direction, 8) + pad(link, 5) + " " + door + "  " + pad(key, 5), 29);
}

const std::string headings = pad(pad("    Dir", 10) + "Link Door Key", 29);
const std::string northrow = exitrow(mark + " North", "3002", "ND", "40000");
const std::string eastrow = exitrow(mark + " East", "-1", "--", "--");
const std::string southrow = exitrow(mark + " South", "3003", "PP", "--");
const std::string westrow = exitrow("  West", "--", "--", "--");
const std::string uprow = exitrow("  Up", "--", "--", "--");
const std::string downrow = exitrow("  Down", "--", "--", "--");
const std::string backrow = pad("  Back to room edit", 29);

class exitseditor : public paneleditor {
 protected:
  exitseditor() : paneleditor({down, down, down, enter}, {3, 7, 5}) {}

  troom* room = nullptr;

  void SetUp() override {
    editorfixture::SetUp();
    room = &addroom(3001, "The Temple", "Temple desc.\n");
    addexit(0, 3002, 1, 40000, "door oak", "A gate north.\n");
    addexit(1, -1, 0, 5, "", "");
    addexit(2, 3003, 2, -1, "grate", "Stairs down.\n");
    open(3001);
  }

  tdirfield& addexit(int dir, std::int32_t link, std::int16_t door, std::int32_t key, std::string keywords,
                     std::string description) {
    auto& exit = room->dirfield[static_cast<std::size_t>(dir)];
    exit = std::make_unique<tdirfield>();
    exit->roomlinked = link;
    exit->rroomlinked = link - 100 * zone;
    exit->doorflag = door;
    exit->keynumber = key;
    exit->keywordlist = std::move(keywords);
    exit->description_colors = std::string(description.size(), '\x07');
    exit->description = std::move(description);
    return *exit;
  }

  tdirfield* exitat(int dir) { return room->dirfield[static_cast<std::size_t>(dir)].get(); }
};

TEST_F(exitseditor, TableAtItsPositions) {
  runpanel({});
  const std::vector<std::string> rows = {headings, blanks(29), northrow, eastrow, southrow,
                                         westrow, uprow, downrow, backrow, blanks(29), blanks(29)};
  for (std::size_t i = 0; i < rows.size(); ++i)
    EXPECT_EQ(panelrow(static_cast<int>(i) + 2), rows[i]) << "row " << i + 2;
  EXPECT_EQ(highlighted(51, 2, 79, 12), (litrun{53, 4, 7}));
  EXPECT_EQ(fieldline(), blanks(77));
  EXPECT_EQ(highlighted(2, 2, 49, 12), (litrun{3, 7, 5})) << "the main menu stays on Exits";
}

class exitsnav : public exitseditor, public ::testing::WithParamInterface<panelmove> {};

TEST_P(exitsnav, HighlightFieldLineAndView) { moveinpanel(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Keys, exitsnav,
    ::testing::Values(
        panelmove{"OpensOnNorthDirection", {}, {53, 4, 7}, "", "Temple desc."},
        panelmove{"LeftFromDirectionWrapsToKey", {left}, {71, 4, 5}, "40000", "A gate north."},
        panelmove{"DoorShowsKeywords", {left, left}, {67, 4, 2}, "door oak", "A gate north."},
        panelmove{"RightToLink", {right}, {61, 4, 5}, "3002", "A gate north."},
        panelmove{"RightFromKeyWrapsToDirection", {right, right, right, right}, {53, 4, 7}, "", "A gate north."},
        panelmove{"UpFromNorthToBack", {up}, {53, 10, 17}, "", "Temple desc."},
        panelmove{"DownFromBackToNorth", {up, down}, {53, 4, 7}, "", "A gate north."},
        panelmove{"SevenDownsComeRound", {down, down, down, down, down, down, down}, {53, 4, 7}, "", "A gate north."},
        panelmove{"BackIgnoresLeftRightAndKeepsColumn", {right, up, left, left, right, down}, {61, 4, 5}, "3002",
                "A gate north."},
        panelmove{"KeyFieldShownWithoutDoor", {down, left}, {71, 5, 5}, "5", ""},
        panelmove{"SouthLink", {down, down, right}, {61, 6, 5}, "3003", "Stairs down."},
        panelmove{"MissingExitShowsNothing", {down, down, down, right}, {61, 7, 5}, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Control bytes of the door keywords show as glyphs, on the field line and in the keyword
// field editor, and the line keeps its frame.
TEST_F(exitseditor, ControlBytesOfKeywordsShowAsGlyphs) {
  exitat(0)->keywordlist = "oak\rdoor";
  runpanel({left, left, enter, "\r"});  // ND becomes PP: the keywords are asked again
  EXPECT_EQ(keys->fields.at(6), pad("oak\rdoor", 77)) << "highlighted";
  EXPECT_EQ(keys->fields.at(7), pad("Door keywords: oak\rdoor", 77)) << "in the field editor";
  EXPECT_EQ(console::char_at(1, 14), 0xBA);
  EXPECT_EQ(exitat(0)->keywordlist, "oak\rdoor");
}

// While the keywords of the stepped door are asked for, the table shows the new kind and the
// field line says what it edits; the field starts after the label.
TEST_F(exitseditor, DoorStepShowsTheNewKindAndLabelsTheField) {
  runpanel({left, left, enter, "\x1b\x1b"});
  ASSERT_GT(keys->waited.size(), 7u);
  const console::screen& asking = keys->waited[7];  // the field editor's first key
  std::string door;
  for (int col = 67; col <= 68; ++col) door += static_cast<char>(asking.cells[3][static_cast<std::size_t>(col - 1)].ch);
  EXPECT_EQ(door, "PP") << "ND stepped to PP";
  EXPECT_EQ(keys->fields.at(7), pad("Door keywords: door oak", 77));
  EXPECT_EQ(keys->cursor_at(7), std::pair(26, 14));
  EXPECT_EQ(exitat(0)->doorflag, 1) << "cancelled: the door as it was";
}

// Keywords too long for the field after the label are edited in the whole field.
TEST_F(exitseditor, LongDoorKeywordsKeepTheWholeField) {
  const std::string longwords = "door " + std::string(65, 'k');
  exitat(0)->keywordlist = longwords;
  runpanel({left, left, enter, "\r"});
  EXPECT_EQ(keys->fields.at(7), pad(longwords, 77));
  EXPECT_EQ(exitat(0)->keywordlist, longwords);
  EXPECT_EQ(exitat(0)->doorflag, 2);
}

struct doorcase {
  const char* name;
  std::int16_t kind;        // door kind before Enter
  keyscript keywordinput;   // keys for the keyword field, if it is asked for
  std::int16_t newkind;
  std::string keywords;
  std::string row;          // row 4 afterwards
  bool tbamud = false;      // a room of a tbaMUD file (hidden doors)
  serverfamily family = serverfamily::circle;  // or a room of an area file
};

void PrintTo(const doorcase& c, std::ostream* os) { *os << c.name; }

class exitsdoor : public exitseditor, public ::testing::WithParamInterface<doorcase> {};

TEST_P(exitsdoor, EnterStepsTheDoorKind) {
  const doorcase& c = GetParam();
  room->forms.sixfield = c.tbamud;
  room->forms.family = c.family;
  exitat(0)->doorflag = c.kind;
  keyscript script = {left, left, enter};
  script.insert(script.end(), c.keywordinput.begin(), c.keywordinput.end());
  runpanel(script);
  EXPECT_EQ(exitat(0)->doorflag, c.newkind);
  EXPECT_EQ(exitat(0)->keywordlist, c.keywords);
  EXPECT_EQ(panelrow(4), c.row);
  EXPECT_EQ(fieldline(), pad(c.keywords, 77));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, exitsdoor,
    ::testing::Values(
        doorcase{"NoneToDoorAsksKeywords", 0, {"\x1b", "iron gate\r"}, 1, "iron gate",
                 exitrow(mark + " North", "3002", "ND", "40000")},
        doorcase{"KeywordsEditedInPlace", 0, {" arch\r"}, 1, "door oak arch",
                 exitrow(mark + " North", "3002", "ND", "40000")},
        doorcase{"CancelPutsTheDoorBackAsItWas", 1, {"\x1b\x1b"}, 1, "door oak",
                 exitrow(mark + " North", "3002", "ND", "40000")},
        doorcase{"CancelAfterTypingPutsTheDoorBack", 0, {"x\x1b\x1b"}, 0, "door oak",
                 exitrow(mark + " North", "3002", "--", "--")},
        doorcase{"EscThenEnterEmptiesTheKeywords", 1, {"\x1b\r"}, 2, "",
                 exitrow(mark + " North", "3002", "PP", "40000")},
        doorcase{"PickProofToNoneAsksNothing", 2, {}, 0, "door oak",
                 exitrow(mark + " North", "3002", "--", "--")},
        // tbaMUD's hidden doors, 3 and 4, come after the pick-proof one there.
        doorcase{"TbamudPickProofToHidden", 2, {"\r"}, 3, "door oak", exitrow(mark + " North", "3002", "NH", "40000"),
                 true},
        doorcase{"TbamudHiddenToPickProofHidden", 3, {"\r"}, 4, "door oak",
                 exitrow(mark + " North", "3002", "PH", "40000"), true},
        doorcase{"TbamudPickProofHiddenToNone", 4, {}, 0, "door oak", exitrow(mark + " North", "3002", "--", "--"),
                 true},
        // A hidden door in a room of another family (a copy, say) goes to none.
        doorcase{"HiddenOutsideTbamudToNone", 3, {}, 0, "door oak", exitrow(mark + " North", "3002", "--", "--")},
        // The area families' locks: Merc's end at 2, ROM's no-pass doors at 4, Envy's bash- and
        // pass-proof ones at 8.
        doorcase{"MercPickProofToNone", 2, {}, 0, "door oak", exitrow(mark + " North", "3002", "--", "--"), false,
                 serverfamily::merc},
        doorcase{"RomPickProofToNoPass", 2, {"\r"}, 3, "door oak", exitrow(mark + " North", "3002", "NP", "40000"), false,
                 serverfamily::rom},
        doorcase{"RomNoPassPickProofToNone", 4, {}, 0, "door oak", exitrow(mark + " North", "3002", "--", "--"), false,
                 serverfamily::rom},
        doorcase{"EnvyPickBashProofToPassProof", 4, {"\r"}, 5, "door oak",
                 exitrow(mark + " North", "3002", "SP", "40000"), false, serverfamily::envy},
        doorcase{"EnvyAllProofToNone", 8, {}, 0, "door oak", exitrow(mark + " North", "3002", "--", "--"), false,
                 serverfamily::envy}),
    [](const auto& info) { return std::string(info.param.name); });

// The link and the key of a hidden door are edited without touching its kind.
TEST_F(exitseditor, LinkAndKeyLeaveAHiddenDoorHidden) {
  room->forms.sixfield = true;
  exitat(0)->doorflag = 4;
  runpanel({right, enter, "3005\r", left, left, enter, "77\r"});
  EXPECT_EQ(exitat(0)->doorflag, 4);
  EXPECT_EQ(exitat(0)->roomlinked, 3005);
  EXPECT_EQ(exitat(0)->keynumber, 77);
  EXPECT_EQ(panelrow(4), exitrow(mark + " North", "3005", "PH", "77"));
}

TEST_F(exitseditor, DoorAndKeyOfMissingExitDoNothing) {
  runpanel({down, down, down, left, enter, left, enter});
  EXPECT_EQ(exitat(3), nullptr);
  EXPECT_EQ(panelrow(7), westrow);
}

struct numbercase {
  const char* name;
  keyscript moves;  // to the cell
  std::string typed;
  int dir;
  bool exists;
  std::int32_t link, key;
  std::string row;  // the direction's row afterwards
};

void PrintTo(const numbercase& c, std::ostream* os) { *os << c.name; }

class exitsnumber : public exitseditor, public ::testing::WithParamInterface<numbercase> {};

TEST_P(exitsnumber, LinkAndKeyInput) {
  const numbercase& c = GetParam();
  keyscript script = c.moves;
  script.push_back(enter);
  script.push_back(c.typed);
  runpanel(script);
  tdirfield* exit = exitat(c.dir);
  ASSERT_EQ(exit != nullptr, c.exists);
  if (exit) {
    EXPECT_EQ(exit->roomlinked, c.link);
    EXPECT_EQ(exit->rroomlinked, c.link - 100 * zone);
    EXPECT_EQ(exit->keynumber, c.key);
  }
  EXPECT_EQ(panelrow(4 + c.dir), c.row);
}

const keyscript northlink = {right}, northkey = {left}, westlink = {down, down, down, right};

INSTANTIATE_TEST_SUITE_P(
    Input, exitsnumber,
    ::testing::Values(
        numbercase{"EmptyLinkDeletesExit", northlink, "\r", 0, false, 0, 0, exitrow("  North", "--", "--", "--")},
        numbercase{"EmptyLinkOnMissingLeavesNone", westlink, "\r", 3, false, 0, 0, westrow},
        numbercase{"ShorterLinkWipesOldDigits", northlink, "5\r", 0, true, 5, 40000,
                   exitrow(mark + " North", "5", "ND", "40000")},
        numbercase{"LinkOnMissingCreatesExitWithNoKey", westlink, "3004\r", 3, true, 3004, -1,
                   exitrow(mark + " West", "3004", "--", "--")},
        // What is not a whole number is refused: the link stays, no exit is made for it.
        numbercase{"BlankLineIsNoLink", northlink, "   \r", 0, true, 3002, 40000,
                   exitrow(mark + " North", "3002", "ND", "40000")},
        numbercase{"TypoIsNoLink", northlink, "30x1\r", 0, true, 3002, 40000,
                   exitrow(mark + " North", "3002", "ND", "40000")},
        numbercase{"WordOnMissingMakesNoExit", westlink, "abc\r", 3, false, 0, 0, westrow},
        numbercase{"TypoIsNoKey", northkey, "4x\r", 0, true, 3002, 40000,
                   exitrow(mark + " North", "3002", "ND", "40000")},
        numbercase{"LinkNowhere", northlink, "-1\r", 0, true, -1, 40000,
                   exitrow(mark + " North", "-1", "ND", "40000")},
        numbercase{"EscCancelsTheLink", northlink, "12\x1b", 0, true, 3002, 40000,
                   exitrow(mark + " North", "3002", "ND", "40000")},
        numbercase{"EscCancelsANewExit", westlink, "3004\x1b", 3, false, 0, 0, westrow},
        numbercase{"EscCancelsTheKey", northkey, "7\x1b", 0, true, 3002, 40000,
                   exitrow(mark + " North", "3002", "ND", "40000")},
        numbercase{"SixthCharacterNotTaken", northlink, "300456\r", 0, true, 30045, 40000,
                   exitrow(mark + " North", "30045", "ND", "40000")},
        numbercase{"KeyAbove16BitsKept", northkey, "32768\r", 0, true, 3002, 32768,
                   exitrow(mark + " North", "3002", "ND", "32768")},
        numbercase{"NegativeKeyHidden", northkey, "-1\r", 0, true, 3002, -1,
                   exitrow(mark + " North", "3002", "ND", "--")},
        numbercase{"EmptyKeyIsNoKey", northkey, "\r", 0, true, 3002, -1,
                   exitrow(mark + " North", "3002", "ND", "--")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(exitseditor, EnterOnMissingDirectionCreatesExitAndEditsIt) {
  runpanel({down, down, down, enter, esc});
  tdirfield* exit = exitat(3);
  ASSERT_NE(exit, nullptr);
  EXPECT_EQ(exit->roomlinked, -1);  // nowhere until a link is typed
  EXPECT_EQ(exit->keynumber, -1);
  EXPECT_EQ(exit->doorflag, 0);
  EXPECT_EQ(exit->description, "");
  EXPECT_EQ(panelrow(7), exitrow(mark + " West", "-1", "--", "--"));
}

TEST_F(exitseditor, RefusedDescriptionKeepsTextAndMessage) {
  std::string longtext;
  for (int i = 0; i < 25; ++i) longtext += "row " + std::to_string(i) + "\n";
  exitat(0)->description = longtext;
  exitat(0)->description_colors = std::string(longtext.size(), '\x07');
  runpanel({enter});
  EXPECT_EQ(exitat(0)->description, longtext);
  // keys read: Down Down Down Enter (main menu), Enter (North); then the Esc
  ASSERT_GT(keys->fields.size(), 5u);
  EXPECT_NE(keys->fields[5], blanks(77)) << "the refusal stays on the field line after the redraw";
}

// Exit descriptions are light grey (7): typed text takes it, and a description opened and
// left with Esc comes back with the same colours, so its markup in the zone file is the same.
struct greycase {
  const char* name;
  std::string markup;  // the exit description as the zone file holds it; empty: a new exit
  keyscript input;     // in the description editor, before Esc
  std::string stored;  // its markup afterwards
};

void PrintTo(const greycase& c, std::ostream* os) { *os << c.name; }

class exitcolours : public exitseditor, public ::testing::WithParamInterface<greycase> {};

TEST_P(exitcolours, StoredMarkup) {
  const greycase& c = GetParam();
  const int dir = c.markup.empty() ? 3 : 0;
  if (!c.markup.empty()) {
    std::string text = c.markup;
    exitat(0)->description_colors = parsecolors(text, EXTRA_DESCRIPTION_COLOR);
    exitat(0)->description = text;
  }
  keyscript script(static_cast<std::size_t>(dir), down);
  script.push_back(enter);
  script.insert(script.end(), c.input.begin(), c.input.end());
  script.push_back(esc);
  runpanel(script);
  ASSERT_NE(exitat(dir), nullptr);
  EXPECT_EQ(reparsecolors(exitat(dir)->description, exitat(dir)->description_colors, EXTRA_DESCRIPTION_COLOR), c.stored);
}

INSTANTIATE_TEST_SUITE_P(
    LightGrey, exitcolours,
    ::testing::Values(greycase{"NewExitTypedInGrey", "", {"A ladder leads up."}, "A ladder leads up.\n"},
                      greycase{"OpenedAndLeft", "A gate north.\nIt is &rred&w.\n", {}, "A gate north.\nIt is &rred&w.\n"},
                      greycase{"DoubleAmpersandGoesBackToGrey", "", {"&rred&& grey"}, "&rred&w grey\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Links and keys from a file may be wider than their columns (the link's five cells from
// column 61, the key's from column 71): they are cut to their column with a "+" for the part
// left out, the frame in column 80 stays whole, and the field line shows the whole number.
TEST_F(exitseditor, WideValuesStayInsideTheirColumns) {
  addexit(3, 123456, 1, 1234567890, "hatch", "");
  addexit(4, -123456, 2, 12345, "", "");
  addexit(5, -12345, 1, -5, "", "");
  struct widecase {
    const char* name;
    keyscript moves;
    std::string field;
  };
  const widecase cases[] = {
      {"link of six digits", {down, down, down, right}, "123456"},
      {"key of ten digits", {down, down, down, left}, "1234567890"},
      {"negative link", {down, down, down, down, right}, "-123456"},
  };
  for (const widecase& c : cases) {
    SCOPED_TRACE(c.name);
    console::reset();
    auto recorder = std::make_unique<fieldrecorder>();
    keys = recorder.get();
    console::set_backend(std::move(recorder));
    runpanel(c.moves);
    EXPECT_EQ(panelrow(7), exitrow(mark + " West", "1234+", "ND", "1234+"));
    EXPECT_EQ(panelrow(8), exitrow(mark + " Up", "-123+", "PP", "12345"));
    EXPECT_EQ(panelrow(9), exitrow(mark + " Down", "-123+", "ND", "--"));
    for (int row = 2; row <= 12; ++row) EXPECT_EQ(console::char_at(80, row), 186) << "frame, row " << row;
    // The field line as the key before Esc left it: the whole number.
    ASSERT_GE(keys->fields.size(), 2u);
    EXPECT_EQ(keys->fields[keys->fields.size() - 2], pad(c.field, 77));
  }
}

}  // namespace
}  // namespace roomedit_test
