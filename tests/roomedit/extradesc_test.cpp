// The extra descriptions editor: the ten slots in the side panel (screen columns 51-79,
// rows 2-12), the highlight, the field line (row 14), creating, editing and removing extras,
// and the previews in the view (row 16). Positions are 1-based screen columns and rows.
#include "console/headless.h"
#include "roomedit/panel.h"
#include "world/format.h"

namespace roomedit_test {
namespace {

using namespace console::key;

std::string emptyrow(int slot) { return pad("    Extra #" + std::to_string(slot), 29); }
std::string extrarow(int slot, const std::string& word) {
  return pad("  " + mark + " Extra #" + std::to_string(slot) + " (" + word + ")", 29);
}

class extraseditor : public paneleditor {
 protected:
  extraseditor() : paneleditor({up, up, enter}, {3, 10, 18}) {}

  troom* room = nullptr;

  void SetUp() override {
    editorfixture::SetUp();
    room = &addroom(3001, "The Temple", "Temple desc.\n");
    addextra(2, "rug carpet", "A red rug.\n");
    addextra(5, " \tpainting oil", "A dark painting.\n");
    addextra(7, "  ", "Nothing much.\n");
    addextra(8, "candelabrum-of-gold candle", "Gold.\n");
    open(3001);
  }

  void addextra(int slot, std::string keywords, std::string description) {
    auto& extra = room->roomextra[static_cast<std::size_t>(slot)];
    extra = std::make_unique<troomextra>();
    extra->keywordlist = std::move(keywords);
    extra->description_colors = std::string(description.size(), '\x07');
    extra->description = std::move(description);
  }

  troomextra* extraat(int slot) { return room->roomextra[static_cast<std::size_t>(slot)].get(); }
};

TEST_F(extraseditor, ListWithGapsAndFirstWords) {
  runpanel({});
  const std::vector<std::string> rows = {
      emptyrow(0),           emptyrow(1),           extrarow(2, "rug"),          emptyrow(3),
      emptyrow(4),           extrarow(5, "painting"), emptyrow(6),               extrarow(7, ""),
      extrarow(8, "candelabrum-"), emptyrow(9),     pad("  Back to room edit", 29)};
  for (std::size_t i = 0; i < rows.size(); ++i)
    EXPECT_EQ(panelrow(static_cast<int>(i) + 2), rows[i]) << "row " << i + 2;
  EXPECT_EQ(highlighted(51, 2, 79, 12), (litrun{53, 2, 10})) << "only the number part is highlighted";
  EXPECT_EQ(fieldline(), blanks(77));
  EXPECT_EQ(console::row_text(16), pad("", 80)) << "slot 0 is empty: the view shows nothing";
}

// Control bytes of the keywords show as glyphs on the field line, which keeps its frame.
TEST_F(extraseditor, ControlBytesOfKeywordsShowAsGlyphs) {
  extraat(2)->keywordlist = "rug\rcarpet\n";
  runpanel({down, down});
  EXPECT_EQ(fieldline(), pad("rug\rcarpet\n", 77));
  EXPECT_EQ(console::char_at(1, 14), 0xBA);
  EXPECT_EQ(panelrow(4), extrarow(2, "rug"));
}

class extrasnav : public extraseditor, public ::testing::WithParamInterface<panelmove> {};

TEST_P(extrasnav, HighlightFieldLineAndView) { moveinpanel(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Keys, extrasnav,
    ::testing::Values(
        panelmove{"UpFromFirstToBack", {up}, {53, 12, 17}, "", ""},
        panelmove{"DownFromBackToFirst", {up, down}, {53, 2, 10}, "", ""},
        panelmove{"ExtraShowsKeywordsAndDescription", {down, down}, {53, 4, 10}, "rug carpet", "A red rug."},
        panelmove{"EmptySlotShowsNothing", {down, down, down}, {53, 5, 10}, "", ""},
        panelmove{"WholeKeywordListOnField", {up, up, up}, {53, 10, 10}, "candelabrum-of-gold candle", "Gold."},
        panelmove{"OtherKeysDoNothing", {left, right, home}, {53, 2, 10}, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct entercase {
  const char* name;
  int slot;
  keyscript input;  // after Enter on the slot: keywords, then Esc for the description editor
  bool exists;
  std::string keywords;
  std::string row;
};

void PrintTo(const entercase& c, std::ostream* os) { *os << c.name; }

class extrasenter : public extraseditor, public ::testing::WithParamInterface<entercase> {};

TEST_P(extrasenter, CreateOrEdit) {
  const entercase& c = GetParam();
  keyscript script(static_cast<std::size_t>(c.slot), down);
  script.push_back(enter);
  script.insert(script.end(), c.input.begin(), c.input.end());
  runpanel(script);
  troomextra* extra = extraat(c.slot);
  ASSERT_EQ(extra != nullptr, c.exists);
  if (extra) {
    EXPECT_EQ(extra->keywordlist, c.keywords);
  }
  EXPECT_EQ(panelrow(2 + c.slot), c.row);
  for (int slot : {0, 1}) EXPECT_EQ(extraat(slot), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, extrasenter,
    ::testing::Values(
        entercase{"CreateOnEmptySlot", 3, {"chest box\r", esc}, true, "chest box", extrarow(3, "chest")},
        entercase{"CancelOnEmptySlotLeavesItEmpty", 3, {"\x1b\x1b"}, false, "", emptyrow(3)},
        entercase{"EmptyKeywordsAccepted", 3, {"\x1b\r", esc}, true, "", extrarow(3, "")},
        entercase{"CancelOnExtraKeepsKeywordsAndEdits", 2, {"\x1b\x1b", esc}, true, "rug carpet", extrarow(2, "rug")},
        entercase{"KeywordsOfExtraChanged", 2, {"\x1b", "mat\r", esc}, true, "mat", extrarow(2, "mat")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(extraseditor, CreatedExtraHoldsTheEditedDescription) {
  runpanel({down, down, down, enter, "chest\r", esc});
  ASSERT_NE(extraat(3), nullptr);
  EXPECT_EQ(extraat(3)->description, "");
  EXPECT_TRUE(extraat(3)->description_colors.has_value());
}

// Extra descriptions are light grey (7) like exits: typed text takes it, and one opened and
// left with Esc keeps its colours, line breaks included.
TEST_F(extraseditor, TextIsLightGreyAndAnUnchangedOneStaysAsItWas) {
  std::string text = "A &Ydark&w painting.\nIts frame is gilt.\n";
  extraat(5)->description_colors = parsecolors(text, EXTRA_DESCRIPTION_COLOR);
  extraat(5)->description = text;
  const colorarray before = extraat(5)->description_colors;
  runpanel({down, down, down, enter, "chest\r", "Old oak.", esc, down, down, enter, "\r", esc});
  ASSERT_NE(extraat(3), nullptr);
  EXPECT_EQ(reparsecolors(extraat(3)->description, extraat(3)->description_colors, EXTRA_DESCRIPTION_COLOR), "Old oak.\n");
  EXPECT_EQ(extraat(5)->description_colors, before);
  EXPECT_EQ(reparsecolors(extraat(5)->description, extraat(5)->description_colors, EXTRA_DESCRIPTION_COLOR),
            "A &Ydark&w painting.\nIts frame is gilt.\n");
}

TEST_F(extraseditor, DelAsksThenRemovesAndWipesTheWord) {
  runpanel({up, up, up, del, "y"});
  EXPECT_EQ(keys->fields.at(7), pad("Delete Extra #8 (candelabrum-) [y/N]? ", 77)) << "asked first";
  EXPECT_EQ(keys->cursor_at(7), std::pair(41, 14));
  EXPECT_EQ(extraat(8), nullptr);
  EXPECT_EQ(panelrow(10), emptyrow(8)) << "the longest word shown is wiped to its last cell";
  EXPECT_EQ(console::row_text(16), pad("", 80)) << "the view no longer shows the removed extra";
  for (int slot : {2, 5, 7}) EXPECT_NE(extraat(slot), nullptr) << "other extras keep their slots";
}

// Any answer but "y" keeps the extra, and the field line shows its keywords again.
TEST_F(extraseditor, DelAnsweredOtherwiseKeepsTheExtra) {
  for (const keyscript& answer : {keyscript{"n"}, keyscript{esc}, keyscript{enter}, keyscript{del}}) {
    console::reset();
    auto recorder = std::make_unique<fieldrecorder>();
    keys = recorder.get();
    console::set_backend(std::move(recorder));
    keyscript script = {up, up, up, del};
    script.insert(script.end(), answer.begin(), answer.end());
    runpanel(script);
    ASSERT_NE(extraat(8), nullptr);
    EXPECT_EQ(keys->fields.at(8), pad("candelabrum-of-gold candle", 77));
    EXPECT_EQ(panelrow(10), extrarow(8, "candelabrum-"));
  }
}

TEST_F(extraseditor, DelOnEmptyRowOrBackChangesNothing) {
  runpanel({del, up, del});
  for (int slot = 0; slot < extra_count; ++slot)
    EXPECT_EQ(extraat(slot) != nullptr, slot == 2 || slot == 5 || slot == 7 || slot == 8) << slot;
}

TEST_F(extraseditor, EnterOnBackLeaves) {
  push({up, up, enter, up, enter, esc});
  run();
}

// A row is written to its full width, so nothing of an older, longer row is left beside it.
TEST_F(extraseditor, RowsLeaveNoTailOfWhatWasThereBefore) {
  // The longest word shown, then a shorter one on the same row.
  runpanel({up, up, up, enter, "\x1b", "ab\r", esc});
  EXPECT_EQ(extraat(8)->keywordlist, "ab");
  EXPECT_EQ(panelrow(10), extrarow(8, "ab"));

  // The flag list's "Exit" (columns 69-72 of row 2) under a short first row of the extras.
  console::reset();
  auto recorder = std::make_unique<fieldrecorder>();
  keys = recorder.get();
  console::set_backend(std::move(recorder));
  addextra(0, "ab", "An a and a b.\n");
  push({down, down, down, down, down});  // "Room flags": the flag list in the panel
  push({down});                          // "Extra descriptions"
  push({esc});
  run();
  EXPECT_EQ(panelrow(2), extrarow(0, "ab"));
}

TEST_F(extraseditor, RefusedDescriptionKeepsTextAndMessage) {
  std::string longtext;
  for (int i = 0; i < 25; ++i) longtext += "row " + std::to_string(i) + "\n";
  extraat(7)->description = longtext;
  extraat(7)->description_colors = std::string(longtext.size(), '\x07');
  runpanel({up, up, up, up, enter, "\r"});
  EXPECT_EQ(extraat(7)->description, longtext);
  EXPECT_EQ(extraat(7)->keywordlist, "");
  // keys read: Up Up Enter (main menu), Up x4, Enter, Enter (empty keywords); then the Esc
  ASSERT_GT(keys->fields.size(), 9u);
  EXPECT_NE(keys->fields[9], blanks(77)) << "the refusal stays on the field line after the redraw";
}

// A room holds any number of extra descriptions: the list shows ten slots at a time and
// scrolls to keep the highlighted one in view, arrows in the last column saying that more lie
// above or below; when every slot holds one, an empty slot after them takes a new one.
class manyextras : public extraseditor {
 protected:
  void SetUp() override {
    extraseditor::SetUp();
    room->roomextra.resize(18);
    for (int slot = 0; slot < 18; ++slot) addextra(slot, "thing" + std::to_string(slot) + " x", "Thing " + std::to_string(slot) + ".\n");
  }
  char lastcell(int row) { return static_cast<char>(console::char_at(79, row)); }
};

struct scrollcase {
  const char* name;
  keyscript moves;
  int firstshown;   // the slot on row 2
  litrun cell;      // the highlighted row
  std::string view;
  char above, below;  // the last cells of rows 2 and 11
};

void PrintTo(const scrollcase& c, std::ostream* os) { *os << c.name; }

class extrasscroll : public manyextras, public ::testing::WithParamInterface<scrollcase> {};

TEST_P(extrasscroll, ShowsTheHighlightedSlot) {
  const scrollcase& c = GetParam();
  runpanel(c.moves);
  for (int line = 0; line < 10; ++line) {
    const int slot = c.firstshown + line;
    std::string expected = slot < 18 ? extrarow(slot, "thing" + std::to_string(slot)) : emptyrow(slot);
    if (line == 0 && c.above != ' ') expected[28] = c.above;
    if (line == 9 && c.below != ' ') expected[28] = c.below;
    EXPECT_EQ(panelrow(2 + line), expected) << "row " << 2 + line;
  }
  EXPECT_EQ(highlighted(51, 2, 79, 12), c.cell);
  EXPECT_EQ(console::row_text(16), pad(c.view, 80));
  EXPECT_EQ(lastcell(2), c.above);
  EXPECT_EQ(lastcell(11), c.below);
}

const keyscript tenth = {down, down, down, down, down, down, down, down, down, down};

INSTANTIATE_TEST_SUITE_P(
    Keys, extrasscroll,
    ::testing::Values(
        scrollcase{"FirstTenAtOpening", {}, 0, {53, 2, 10}, "Thing 0.", ' ', '\x19'},
        scrollcase{"DownPastTheTenthScrollsOne", tenth, 1, {53, 11, 11}, "Thing 10.", '\x18', '\x19'},
        scrollcase{"TheEmptySlotAfterThemReached", {up, up}, 9, {53, 11, 11}, "", '\x18', ' '},
        scrollcase{"UpFromTheLastOnesKeepsTheView", {up, up, up, up}, 9, {53, 9, 11}, "Thing 16.", '\x18', ' '},
        scrollcase{"BackRowKeepsTheView", {up}, 0, {53, 12, 17}, "Thing 0.", ' ', '\x19'},
        scrollcase{"DownFromBackToTheFirst", {up, up, up, down, down, down}, 0, {53, 2, 10}, "Thing 0.", ' ', '\x19'}),
    [](const auto& info) { return std::string(info.param.name); });

// The 19 slots: the 18 extras and an empty one after them, where a new extra is made; then a
// twentieth slot is offered.
TEST_F(manyextras, EveryExtraReachedAndOneMoreMade) {
  runpanel({up, up});
  EXPECT_EQ(panelrow(11), pad("    Extra #18", 29)) << "the empty slot after the 18";
  runpanel({up, up, enter, "mirror\r", esc, down});
  ASSERT_EQ(room->roomextra.size(), 19u);
  ASSERT_NE(extraat(18), nullptr);
  EXPECT_EQ(extraat(18)->keywordlist, "mirror");
  EXPECT_EQ(panelrow(11), pad("    Extra #19", 29));
  for (int slot = 0; slot < 18; ++slot) EXPECT_EQ(extraat(slot)->keywordlist, "thing" + std::to_string(slot) + " x");
}

// Cancelling the keywords of the new slot adds no slot to the room.
TEST_F(manyextras, CancelledNewSlotAddsNothing) {
  runpanel({up, up, enter, "\x1b\x1b"});
  EXPECT_EQ(room->roomextra.size(), 18u);
  EXPECT_EQ(panelrow(11), pad("    Extra #18", 29));
}

}  // namespace
}  // namespace roomedit_test
