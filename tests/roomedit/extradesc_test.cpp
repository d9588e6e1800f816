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
  EXPECT_EQ(console::row_text(16), pad("Temple desc.", 80)) << "slot 0 is empty: the view keeps what it had";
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
        panelmove{"UpFromFirstToBack", {up}, {53, 12, 17}, "", "Temple desc."},
        panelmove{"DownFromBackToFirst", {up, down}, {53, 2, 10}, "", "Temple desc."},
        panelmove{"ExtraShowsKeywordsAndDescription", {down, down}, {53, 4, 10}, "rug carpet", "A red rug."},
        panelmove{"EmptySlotKeepsView", {down, down, down}, {53, 5, 10}, "", "A red rug."},
        panelmove{"WholeKeywordListOnField", {up, up, up}, {53, 10, 10}, "candelabrum-of-gold candle", "Gold."},
        panelmove{"OtherKeysDoNothing", {left, right, home}, {53, 2, 10}, "", "Temple desc."}),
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

TEST_F(extraseditor, DelRemovesAtOnceAndWipesTheWord) {
  runpanel({up, up, up, del});
  EXPECT_EQ(extraat(8), nullptr);
  EXPECT_EQ(panelrow(10), emptyrow(8)) << "the longest word shown is wiped to its last cell";
  EXPECT_EQ(console::row_text(16), pad("Gold.", 80)) << "the view still shows the removed extra";
  for (int slot : {2, 5, 7}) EXPECT_NE(extraat(slot), nullptr) << "other extras keep their slots";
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

}  // namespace
}  // namespace roomedit_test
