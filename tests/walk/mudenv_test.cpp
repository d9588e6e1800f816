// The command screen's part of the editor base: its saved cursor (1-based, relative to the
// window), taking the console back, and the save and restore of screen rows 1-23 around
// another screen's work.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "walkscreen.h"

namespace {

using cellrows = std::array<std::array<console::cell, console::width>, console::height>;

// Fills the whole screen with cells that differ in character and attribute.
void paintpattern() {
  std::vector<std::uint8_t> image;
  for (int r = 0; r < console::height; ++r)
    for (int c = 0; c < console::width; ++c) {
      image.push_back(static_cast<std::uint8_t>(33 + (r * console::width + c) % 90));
      image.push_back(static_cast<std::uint8_t>(((r + c) % 15 + 1) | (((r * 3 + c) % 8) << 4)));
    }
  console::puttext(1, 1, console::width, console::height, image.data());
}

class mudenvscreen : public walktest::zonetest {
 protected:
  tmudenv env;
};

TEST_F(mudenvscreen, ConstructionStartsTheSavedCursorAtTheTopLeft) {
  tmudenv::x = 9;
  tmudenv::y = 7;
  const auto session = std::make_unique<tsession>(wld, 31, 12);
  EXPECT_EQ(tmudenv::x, 1);
  EXPECT_EQ(tmudenv::y, 1);
  EXPECT_EQ(session->char_in_room, 12);
  EXPECT_EQ(session->zonenumber, 31);
  EXPECT_EQ(session->wld, &wld);
  EXPECT_EQ(session->mudenv.commandstr, "");
  EXPECT_EQ(session->mudenv.oldcommandstr, "");
}

TEST_F(mudenvscreen, ActivateTakesWindowAndCursorAndChangesNothingElse) {
  paintpattern();
  console::window(5, 5, 40, 20);
  console::textcolor(12);
  console::textbackground(3);
  const cellrows before = console::model().cells;
  const std::uint8_t attr = console::model().attr;
  tmudenv::x = 17;
  tmudenv::y = 12;

  env.activate();

  const console::screen& m = console::model();
  EXPECT_EQ(m.win_left, 1);
  EXPECT_EQ(m.win_top, 1);
  EXPECT_EQ(m.win_right, 80);
  EXPECT_EQ(m.win_bottom, 23);
  EXPECT_EQ(console::wherex(), 17);
  EXPECT_EQ(console::wherey(), 12);
  EXPECT_TRUE(m.cells == before);
  EXPECT_EQ(m.attr, attr);
}

TEST_F(mudenvscreen, SavePosRecordsTheCursorRelativeToTheCurrentWindow) {
  struct poscase {
    int left, top, right, bottom;
    int x, y;
  };
  const poscase cases[] = {
      {1, 1, 80, 23, 17, 12},
      {11, 5, 60, 20, 3, 2},
      {1, 16, 80, 23, 80, 8},
  };
  for (const poscase& c : cases) {
    SCOPED_TRACE(testing::Message() << "window " << c.left << "," << c.top << " cursor " << c.x << "," << c.y);
    console::window(c.left, c.top, c.right, c.bottom);
    console::gotoxy(c.x, c.y);
    env.savepos();
    EXPECT_EQ(tmudenv::x, c.x);
    EXPECT_EQ(tmudenv::y, c.y);
  }
}

TEST_F(mudenvscreen, HandOverBringsBackRowsOneToTwentyThreeAndTheCursor) {
  paintpattern();
  env.activate();
  console::gotoxy(10, 7);  // the end of a partly typed command line
  const cellrows before = console::model().cells;

  env.savepos();
  env.savescr();
  // The saved image: rows 1-23, two bytes a cell, character first, row by row.
  std::vector<std::uint8_t> expected;
  for (int r = 0; r < 23; ++r)
    for (const console::cell& c : before[r]) {
      expected.push_back(c.ch);
      expected.push_back(c.attr);
    }
  EXPECT_TRUE(std::equal(env.buf.begin(), env.buf.end(), expected.begin(), expected.end()));

  // Another screen takes the whole console.
  console::window(1, 1, 80, 25);
  console::textbackground(1);
  console::textcolor(14);
  console::clrscr();
  console::gotoxy(30, 24);
  console::cputs("another screen was here");
  const cellrows other = console::model().cells;

  env.loadscr();
  env.activate();

  const cellrows& after = console::model().cells;
  for (int r = 0; r < 23; ++r) EXPECT_TRUE(after[r] == before[r]) << "row " << r + 1 << " not restored";
  for (int r = 23; r < 25; ++r) EXPECT_TRUE(after[r] == other[r]) << "row " << r + 1 << " was written";
  EXPECT_EQ(console::wherex(), 10);
  EXPECT_EQ(console::wherey(), 7);
  EXPECT_EQ(console::model().win_bottom, 23);
}

}  // namespace
