// A room as the zone file reads it, its exits' and extras' texts left folded in the file's
// bytes: the lists of the room editor read each text in before the view shows it or its
// editor opens, so that nothing shows empty and an edit never stores a text that was not
// there. Positions are 1-based screen columns and rows.
#include "core/log.h"
#include "roomedit/fixture.h"
#include "world/format.h"

namespace roomedit_test {
namespace {

using namespace console::key;

// The bytes the folded texts stand in, kept for the whole test.
const std::string record =
    "#3000\n"
    "Mill Yard~\n"
    "Sacks of flour lean on the wall.\n"
    "~\n"
    "30 0 2\n"
    "D0\n"
    "The mill wheel turns &Bslowly&w.\n"
    "~\n"
    "hatch~\n"
    "1 0 3001\n"
    "D2\n"
    "A lane runs south.\n"
    "~\n"
    "~\n"
    "0 0 3001\n"
    "E\n"
    "sacks~\n"
    "Stamped &rred&w.\n"
    "~\n"
    "E\n"
    "wheel~\n"
    "Its paddles drip &cwater&w.\n"
    "~\n"
    "S\n";

class foldedroom : public editorfixture {
 protected:
  troom* room = nullptr;

  void SetUp() override {
    editorfixture::SetUp();
    auto loaded = std::make_unique<troom>(-1, zone, &wld);
    loaded->readfolded = true;
    linereader in(linereader::borrowed{}, record);
    int lines = 0;
    ASSERT_EQ(loaded->load(in, lines), 3000);
    room = loaded.get();
    wld[0] = std::move(loaded);
    open(3000);
  }

  // A text and its colours, one hex digit a character.
  static std::string shown(const std::string& text, const colorarray& colors) {
    std::string out = text + "|";
    for (char c : colors.value_or("")) out += "0123456789ABCDEF"[static_cast<unsigned char>(c) & 0x0F];
    return out;
  }
};

TEST_F(foldedroom, ListsReadInWhatTheyShowAndEdit) {
  const std::string northtext = "The mill wheel turns slowly.\n", sacks = "Stamped red.\n",
                    wheel = "Its paddles drip water.\n";
  const struct {
    const char* name;
    keyscript keys;
    std::string view;  // the first row of the view when the keys are done
    int viewcolumn;    // a cell of that row
    std::uint8_t viewcolor;
  } cases[] = {
      {"an exit shown on moving to it", {down, down, down, "\r", down, up}, "The mill wheel turns slowly.", 22, 0x09},
      {"an exit's description editor", {down, down, down, "\r", "\r"}, "The mill wheel turns slowly.", 22, 0x09},
      {"the first extra shown at once", {down, down, down, down, down, down, "\r"}, "Stamped red.", 9, 0x04},
      {"another extra shown on moving to it", {down, down, down, down, down, down, "\r", down}, "Its paddles drip water.",
       18, 0x03},
      {"an extra's description editor", {down, down, down, down, down, down, "\r", down, "\r", "\r"}, "Its paddles drip water.",
       18, 0x03},
  };
  for (const auto& c : cases) {
    SetUp();
    play(c.keys);
    // Whatever is open is left with Esc, each screen in turn, as far as the main menu's end.
    keys->push({esc, esc, esc});
    roomedit->runedit(*here, *descedit);
    EXPECT_EQ(console::row_text(16), pad(c.view, 80)) << c.name;
    EXPECT_EQ(console::attr_at(c.viewcolumn, 16), c.viewcolor) << c.name;
    // Every text is as the file holds it, read in or not.
    const auto [north, northcolors] = textof(room->dirfield[0]->description, room->dirfield[0]->description_colors,
                                             room->dirfield[0]->description_source, EXTRA_DESCRIPTION_COLOR);
    EXPECT_EQ(shown(north, northcolors), northtext + "|77777777777777777777799999977") << c.name;
    const auto [first, firstcolors] = textof(room->roomextra[0]->description, room->roomextra[0]->description_colors,
                                             room->roomextra[0]->description_source, EXTRA_DESCRIPTION_COLOR);
    EXPECT_EQ(shown(first, firstcolors), sacks + "|7777777744477") << c.name;
    const auto [second, secondcolors] = textof(room->roomextra[1]->description, room->roomextra[1]->description_colors,
                                               room->roomextra[1]->description_source, EXTRA_DESCRIPTION_COLOR);
    EXPECT_EQ(shown(second, secondcolors), wheel + "|777777777777777773333377") << c.name;
  }
}

}  // namespace
}  // namespace roomedit_test
