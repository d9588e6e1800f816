// Undo (Ctrl+Z) and redo (Ctrl+U): every key that changed the image is one step; undo gives
// back the image, colours, cursor and view from before the key, the image the editor opened
// with being the oldest step. Cells are 0-based.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/headless.h"
#include "descedit/descedit.h"
#include "imagehelpers.h"

namespace {

using namespace descedittest;
namespace key = console::key;
using keys = std::vector<std::uint16_t>;
using rows = std::vector<std::string>;

struct undocase {
  const char* name;
  rows before;
  int cursor;
  keys input;
  rows after;
  int cursorafter;
};

void PrintTo(const undocase& c, std::ostream* os) { *os << c.name; }

const keys z{desckey::ctrl_z}, u{desckey::ctrl_u};

const std::vector<undocase> undocases = {
    {"a typed word undone at once", {"abc"}, 3, typed("xyz") + z, {"abc"}, 3},
    {"words undone one by one, each with the blanks after it", {"abc"}, 3, typed(" one  two") + z, {"abc one"}, 9},
    {"typing elsewhere is a step of its own", {"abc"}, 3, typed("xy") + keys{key::home} + typed("q") + z, {"abcxy"}, 0},
    {"Backspace ends a typed word's step", {"abc"}, 3, typed("xy") + keys{key::backspace} + typed("z") + z, {"abcx"}, 4},
    {"all undone and redone", {"abc"}, 3, typed("xyz") + z + z + z + u + u + u, {"abcxyz"}, 6},
    {"undo puts the cursor back where the key found it", {"one", "two"}, 0,
     typed("A") + keys{key::down, key::end} + z, {"one", "two"}, 0},
    {"redo gives the cursor the key left", {"one", "two"}, 0, typed("A") + keys{key::down, key::end} + z + u,
     {"Aone", "two"}, 1},
    {"an edit after undo drops what could be redone", {"abc"}, 0, typed("x") + z + typed("y") + u, {"yabc"}, 1},
    {"nothing to undo or redo", {"abc"}, 1, z + u, {"abc"}, 1},
    {"Enter, Del, Ctrl+Y and Ctrl+R undone", {"one two", "three", "four"}, 4,
     keys{key::enter, key::del, key::ctrl_y, desckey::ctrl_r} + z + z + z + z, {"one two", "three", "four"}, 4},
    {"a colour choice is one step with its letter", {"abc"}, 3, typed("&r") + z + typed("x"), {"abcx"}, 4},
    {"movement is no step", {"abc"}, 0, typed("x") + keys{key::right, key::right} + z, {"abc"}, 0},
};

class undo : public ::testing::TestWithParam<undocase> {};

TEST_P(undo, keysgiverowsandcursor) {
  const undocase& c = GetParam();
  editimage img = imagewith(c.before);
  editstate st = cursorat(c.cursor);
  edithistory history(img);
  drive(img, st, c.input, &history);
  EXPECT_EQ(textrows(img), c.after);
  EXPECT_EQ(st.curpos, c.cursorafter);
  EXPECT_TRUE(viewholdscursor(st));
}

INSTANTIATE_TEST_SUITE_P(steps, undo, ::testing::ValuesIn(undocases));

TEST(undostate, coloursviewandtypingcolourcomeback) {
  editimage img = imagewith({"red row", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "last"}, 4);
  const editimage opened = img;
  editstate st = cursorat(1200);  // row 15, the view at rows 9-15
  edithistory history(img);
  const editstate before = st;
  drive(img, st, keys{key::ctrl_y, key::pgup, key::pgup} + typed("&gq"), &history);
  ASSERT_EQ(st.typingcolor, 2);
  drive(img, st, z + z + z, &history);
  EXPECT_TRUE(img == opened);
  EXPECT_EQ(st.curpos, before.curpos);
  EXPECT_EQ(st.topleft, before.topleft);
  EXPECT_EQ(st.typingcolor, before.typingcolor);
  EXPECT_EQ(st.markercountdown, 0);
}

TEST(undostate, themodestaysasitis) {
  editimage img = imagewith({"abc"});
  editstate st;
  edithistory history(img);
  drive(img, st, typed("x") + keys{key::ins} + z, &history);
  EXPECT_TRUE(st.overwrite);
  drive(img, st, typed("Y"), &history);
  EXPECT_EQ(textrows(img), (rows{"Ybc"}));
}

// Far more steps than the history keeps one by one: the last ones come back one key at a
// time, and undoing all of them still ends on the image the editor opened with.
TEST(undolimits, theopeningimageisalwaystheoldeststep) {
  editimage img = imagewith({"start"});
  const editimage opened = img;
  editstate st;
  edithistory history(img);
  // Three steps and a move, one letter more: the move keeps the next letter out of the
  // step of the one before.
  const keys step = typed("a") + keys{key::backspace} + typed("b") + keys{key::right};
  std::vector<editimage> seen;
  const int edits = static_cast<int>(edithistory::maxsteps) + 200;
  for (int i = 0; static_cast<int>(seen.size()) < edits; ++i) {
    drive(img, st, {step[static_cast<std::size_t>(i % 4)]}, &history);
    if (i % 4 == 3) continue;
    ASSERT_TRUE(seen.empty() || !(img == seen.back())) << "key " << i << " changed nothing";
    seen.push_back(img);
  }
  ASSERT_EQ(history.undoable(), edithistory::maxsteps);
  for (int k = 1; k <= 150; ++k) {
    drive(img, st, z, &history);
    ASSERT_TRUE(img == seen[static_cast<std::size_t>(edits - 1 - k)]) << "undo " << k;
  }
  drive(img, st, repeated(static_cast<int>(edithistory::maxsteps) - 150, z), &history);
  EXPECT_TRUE(img == opened);
  EXPECT_EQ(history.undoable(), 0u);
  // The oldest step now holds the first edits - maxsteps + 1 keys; the others one each.
  drive(img, st, repeated(3, u), &history);
  EXPECT_TRUE(img == seen[static_cast<std::size_t>(edits) - edithistory::maxsteps + 2]);
}

// Undo is the way back: a run undone to its start hands back the text it opened with.
TEST(undolimits, anundonerunstoresthetextitopenedwith) {
  console::headless& keyboard = console::use_headless();
  const keys edit = typed("Many words typed in. ") + keys{key::enter, key::ctrl_y, key::del, desckey::ctrl_r};
  for (std::uint16_t k : repeated(6, edit)) keyboard.push(k);
  for (std::uint16_t k : repeated(200, z)) keyboard.push(k);
  keyboard.push(key::esc);
  tdescedit editor;
  const std::string original = "   An old room.\nIts walls are bare.\n\n   A door leads out.\n";
  std::string text = original;
  colorarray colors = std::string(text.size(), '\x0B');
  ASSERT_TRUE(editor.runedit(text, colors));
  EXPECT_EQ(text, original);
  EXPECT_EQ(colors, std::string(original.size(), '\x0B'));
}

}  // namespace
