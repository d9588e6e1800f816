// Rectangle copies between the screen and a buffer: 1-based absolute screen coordinates
// whatever the window, two bytes a cell (character, attribute), row by row.
#include <algorithm>
#include <utility>
#include <vector>

#include "screen_fixture.h"

namespace {

using namespace console;
using console_test::row;

class rectangle_test : public console_test::screen_test {
 protected:
  // Every cell different: character from the position, attribute from the row and column.
  static void paint_pattern() {
    for (int r = 1; r <= height; ++r)
      for (int c = 1; c <= width; ++c)
        model().cells[r - 1][c - 1] =
            cell{static_cast<std::uint8_t>('!' + (r * 7 + c) % 90), static_cast<std::uint8_t>((r + c) & 0x7F)};
  }
};

TEST_F(rectangle_test, buffer_layout_is_row_by_row_two_bytes_a_cell) {
  paint_pattern();
  window(30, 10, 50, 20);  // the window plays no part
  std::vector<std::uint8_t> buf(2 * 8 * 5);
  gettext(5, 3, 12, 7, buf.data());
  for (int r = 3; r <= 7; ++r)
    for (int c = 5; c <= 12; ++c) {
      const std::size_t i = 2 * ((r - 3) * 8 + (c - 5));
      EXPECT_EQ(buf[i], char_at(c, r)) << c << "," << r;
      EXPECT_EQ(buf[i + 1], attr_at(c, r)) << c << "," << r;
    }
}

TEST_F(rectangle_test, save_and_restore_round_trip) {
  paint_pattern();
  const auto before = model().cells;
  window(3, 2, 78, 23);
  std::vector<std::uint8_t> buf(2 * 80 * 23);
  gettext(1, 1, 80, 23, buf.data());
  textattr(0x1F);
  clrscr();
  cputs("something else entirely, wrapping and scrolling\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n");
  window(1, 1, 80, 25);
  puttext(1, 1, 80, 23, buf.data());
  EXPECT_TRUE(model().cells == before);
}

TEST_F(rectangle_test, puttext_places_cells_at_absolute_positions) {
  window(40, 10, 60, 20);
  const std::uint8_t cells[] = {'a', 0x1E, 'b', 0x2F, 'c', 0x07, 'd', 0x40};
  puttext(1, 24, 2, 25, cells);
  EXPECT_EQ(row_text(24), row("ab"));
  EXPECT_EQ(row_text(25), row("cd"));
  EXPECT_EQ(row_fg(24), row("EF", '7'));
  EXPECT_EQ(row_bg(24), row("12", '0'));
  EXPECT_EQ(row_fg(25), row("70", '7'));
  EXPECT_EQ(row_bg(25), row("04", '0'));
  EXPECT_EQ(wherex(), 1);  // the cursor stays where it was
  EXPECT_EQ(wherey(), 1);
}

TEST_F(rectangle_test, rectangles_past_the_screen_edge_are_clipped) {
  paint_pattern();
  // Columns 79..82 by rows 24..26: only (79..80, 24..25) are on the screen.
  std::vector<std::uint8_t> buf(2 * 4 * 3, 0xAA);
  gettext(79, 24, 82, 26, buf.data());
  const auto cell_of = [&](int c, int r) { return std::pair{buf[2 * ((r - 24) * 4 + (c - 79))], buf[2 * ((r - 24) * 4 + (c - 79)) + 1]}; };
  EXPECT_EQ(cell_of(80, 25), (std::pair{char_at(80, 25), attr_at(80, 25)}));
  EXPECT_EQ(cell_of(79, 24), (std::pair{char_at(79, 24), attr_at(79, 24)}));
  EXPECT_EQ(cell_of(81, 24), (std::pair<std::uint8_t, std::uint8_t>{' ', 0x07}));
  EXPECT_EQ(cell_of(79, 26), (std::pair<std::uint8_t, std::uint8_t>{' ', 0x07}));

  std::vector<std::uint8_t> src(2 * 4 * 3);
  for (std::size_t i = 0; i < src.size(); i += 2) {
    src[i] = static_cast<std::uint8_t>('A' + i / 2);
    src[i + 1] = 0x1F;
  }
  const auto before = model().cells;
  puttext(79, 24, 82, 26, src.data());
  EXPECT_EQ(text_at(79, 24, 2), "AB");  // buffer cells 0 and 1
  EXPECT_EQ(text_at(79, 25, 2), "EF");  // buffer cells 4 and 5
  EXPECT_EQ(attr_at(80, 25), 0x1F);
  EXPECT_EQ(model().cells[22], before[22]);
  EXPECT_TRUE(std::equal(before[23].begin(), before[23].begin() + 78, model().cells[23].begin()));

  // Up and left of the screen as well.
  // Columns -1..1 by rows 0..1: only (1,1) is on the screen, buffer row 2, column 3.
  puttext(-1, 0, 1, 1, src.data());
  EXPECT_EQ(char_at(1, 1), 'F');
}

TEST_F(rectangle_test, inverted_and_off_screen_rectangles_touch_nothing) {
  paint_pattern();
  const auto before = model().cells;
  std::vector<std::uint8_t> buf(8, 0xAA);
  gettext(10, 5, 9, 5, buf.data());
  gettext(10, 5, 10, 4, buf.data());
  EXPECT_EQ(buf, std::vector<std::uint8_t>(8, 0xAA));
  puttext(10, 5, 9, 5, buf.data());
  puttext(81, 1, 82, 2, buf.data());
  puttext(1, 26, 2, 27, buf.data());
  EXPECT_TRUE(model().cells == before);
}

}  // namespace
