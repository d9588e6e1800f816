// Texts in tbaMUD's "@" codes through the description editor: read from their zone-file form,
// shown in their colours with no code glyphs and no marks in the cells, edited with the
// editor's own keys, and written back in tbaMUD's codes. Positions are 1-based screen columns
// and rows (the view is rows 16-22).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "descedit/descedit.h"
#include "imagehelpers.h"
#include "photographed.h"
#include "support/moments.h"

namespace {

using namespace descedittest;
namespace key = console::key;
using keys = std::vector<std::uint16_t>;

struct shownrow {
  std::string text;
  std::string fg;  // one hex digit a character
};

struct editcase {
  const char* name;
  const char* marked;  // as the zone file has it
  std::uint8_t base;
  std::vector<shownrow> shown;  // the view's first rows when the editor opens
  keys input;                   // before the Esc that stores the text
  const char* saved;            // as the zone file gets it
};

const std::vector<editcase> cases = {
    {"a stock line: typing before it in the text's own colour",
     "Everything in @RCAPITAL LETTERS@n is a command.\n",
     11,
     {{"Everything in CAPITAL LETTERS is a command.", "BBBBBBBBBBBBBBCCCCCCCCCCCCCCCBBBBBBBBBBBBBB"}},
     typed("A "),
     "A Everything in @RCAPITAL LETTERS@n is a command.\n"},
    {"\"@@\" shows one \"@\"; an \"@\" typed is written \"@@\"",
     "Mail @@ the inn.\n",
     7,
     {{"Mail @ the inn.", "777777777777777"}},
     typed("@"),
     "@@Mail @@ the inn.\n"},
    {"an unknown code shows as it stands and is kept; a word recoloured after it",
     "@0Dark ground@n and @lblinking@n.\n",
     7,
     {{"@0Dark ground and @lblinking.", "77777777777777777777777777777"}},
     keys{key::right, key::right, key::ins} + typed("&RDark"),
     "@0@RDark@n ground and @lblinking.\n"},
    {"nested changes over two lines, typing in the colour the cursor passed over",
     "@RRed @Ggreen@Y yellow\n@Bblue\n",
     7,
     {{"Red green yellow", "CCCCAAAAAEEEEEEE"}, {"blue", "9999"}},
     keys{key::down, key::right} + typed("x"),
     "@RRed @Ggreen@Y yellow\n@Bbxlue@n\n"},
    {"a code at the end of a line colours the next; an \"@\" typed past a kept one is no code",
     "Exit sign@R\nCost 5@\n",
     7,
     {{"Exit sign", "777777777"}, {"Cost 5@", "CCCCCCC"}},
     keys{key::down, key::right, key::right, key::right, key::right, key::right, key::right, key::right} + typed("@"),
     // The kept "@" would make "@@" with the one typed after it: both are written "@@".
     "Exit sign\n@RCost 5@@@@@n\n"},
    {"the base colour set by its own code stays so where it is typed in",
     "@CCyan@n sign\n",
     11,
     {{"Cyan sign", "BBBBBBBBB"}},
     keys{key::right, key::right} + typed("x"),
     "@CCyxan@n sign\n"},
    {"\"&\" is a character; recoloured with the editor's \"&\" key",
     "Rock &Roll @Wloud@n\n",
     7,
     {{"Rock &Roll loud", "77777777777FFFF"}},
     keys{key::ins} + typed("&rRock"),
     "@rRock@n &Roll @Wloud@n\n"},
};

using tbamudediting = photographed;

TEST_F(tbamudediting, readshowneditedwritten) {
  for (const editcase& c : cases) {
    SCOPED_TRACE(c.name);
    camera->shots.clear();
    std::string text = c.marked;
    colorarray colors = parsecolors(text, c.base, colordialect::tbamud);
    for (const std::uint16_t k : c.input + keys{key::esc}) camera->push(k);
    ASSERT_TRUE(editor.runedit(text, colors, c.base));
    ASSERT_FALSE(camera->shots.empty());
    const support::moment& opened = camera->shots[0];
    for (std::size_t r = 0; r < c.shown.size(); ++r) {
      const int row = 16 + static_cast<int>(r);
      const shownrow& want = c.shown[r];
      EXPECT_EQ(opened.row(row).substr(0, want.text.size() + 1), want.text + " ") << "row " << row;
      EXPECT_EQ(opened.fg(row).substr(0, want.fg.size()), want.fg) << "row " << row;
      // A cell shows its colour alone: no mark of the codes shows as a background.
      for (int col = 1; col <= console::width; ++col) EXPECT_EQ(opened.attr_at(col, row) & 0xF0, 0) << col << "," << row;
    }
    // Nor after the editing keys, when the view is drawn again.
    for (int row = 16; row <= 22; ++row)
      for (int col = 1; col <= console::width; ++col)
        EXPECT_EQ(camera->shots.back().attr_at(col, row) & 0xF0, 0) << col << "," << row;
    EXPECT_EQ(reparsecolors(text, colors, c.base, colordialect::tbamud), c.saved);
  }
}

// F1 names the colour dialect of the zone the text comes from.
TEST_F(tbamudediting, F1NamesTheDialectOfTheZone) {
  editor.dialect = colordialect::tbamud;
  std::string text = "go north\n";
  colorarray colors = std::string(text.size(), '\x0B');
  camera->push({key::f1, console::ascii_keycode('x'), key::esc});
  ASSERT_TRUE(editor.runedit(text, colors));
  ASSERT_EQ(camera->shots.size(), 3u);
  EXPECT_EQ(camera->shots[1].row(22).substr(0, 77),
            "Colour in this zone's file: tbaMUD's \"@\" codes (@R red, @n normal), not \"&\". ");
}

}  // namespace
