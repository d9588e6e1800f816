// The standard output stream: written at the shared cursor, not clipped to the window,
// always light grey, "\n" as carriage return and line feed, wrapping at screen column 80
// and scrolling the whole screen. Positions are 1-based absolute screen columns and rows.
#include "screen_fixture.h"

namespace {

using namespace console;
using console_test::row;
using console_test::row_with;

class stdout_test : public console_test::screen_test {
 protected:
  // Row r holds the letter 'A' + r - 1 in every column, in yellow on blue.
  static void letter_rows() {
    for (int r = 1; r <= height; ++r)
      for (auto& c : model().cells[r - 1]) c = cell{static_cast<std::uint8_t>('A' + r - 1), 0x1E};
  }
};

TEST_F(stdout_test, not_clipped_to_the_window_and_always_light_grey) {
  fill_screen();
  window(11, 3, 20, 5);
  textcolor(14);
  textbackground(1);
  gotoxy(3, 1);
  stdout_write("0123456789ABCDEF");
  EXPECT_EQ(row_text(3), row_with(13, "0123456789ABCDEF"));
  EXPECT_EQ(row_fg(3), row("", '7'));
  EXPECT_EQ(row_bg(3), row("", '0'));
  EXPECT_EQ(row_text(4), row("", '.'));
  EXPECT_EQ(model().attr, 0x1E) << "the console colours are left alone";
  EXPECT_EQ(wherex(), 19);  // absolute column 29, relative to the window
  EXPECT_EQ(wherey(), 1);
}

TEST_F(stdout_test, newline_is_carriage_return_and_line_feed) {
  window(11, 3, 20, 5);
  gotoxy(5, 1);
  stdout_printf("ab\n%s\rX", "cd");
  EXPECT_EQ(row_text(3), row_with(15, "ab", ' '));
  EXPECT_EQ(row_text(4), row("Xd"));
  EXPECT_EQ(model().cur_x, 2);
  EXPECT_EQ(model().cur_y, 4);
}

TEST_F(stdout_test, wraps_at_the_screen_edge) {
  place_cursor(78, 1);
  stdout_write("abcde");
  EXPECT_EQ(row_text(1), row_with(78, "abc", ' '));
  EXPECT_EQ(row_text(2), row("de"));
}

struct scroll_case {
  const char* name;
  int col;
  std::string text;
  std::string row24, row25;
  int end_x;
};

TEST_F(stdout_test, scrolls_the_whole_screen_at_the_last_row) {
  const scroll_case cases[] = {
      {"line feed on the last row", 1, "xy\n", row("xy" + std::string(78, 'Y')), row(""), 1},
      {"last cell of the last row", 79, "xy", row(std::string(78, 'Y') + "xy"), row(""), 1},
      {"wrapping past the last cell", 80, "xyz", row(std::string(79, 'Y') + "x"), row("yz"), 3},
  };
  for (const scroll_case& c : cases) {
    letter_rows();
    window(11, 3, 20, 5);  // scrolling is not limited to the window
    place_cursor(c.col, 25);
    stdout_write(c.text);
    for (int r = 1; r <= 23; ++r) EXPECT_EQ(row_text(r), row("", static_cast<char>('A' + r))) << c.name << " row " << r;
    EXPECT_EQ(row_text(24), c.row24) << c.name;
    EXPECT_EQ(row_text(25), c.row25) << c.name;
    EXPECT_EQ(row_bg(25), row("", '0')) << c.name;
    EXPECT_EQ(row_fg(25), row("", '7')) << c.name;
    EXPECT_EQ(model().cur_x, c.end_x) << c.name;
    EXPECT_EQ(model().cur_y, 25) << c.name;
  }
}

TEST_F(stdout_test, window_output_after_it_starts_inside_the_window) {
  fill_screen();
  window(11, 3, 20, 5);
  clrscr();
  stdout_write("\n\n\n\n");  // leaves the cursor at absolute (1,7), below and left of the window
  EXPECT_EQ(wherex(), -9);
  EXPECT_EQ(wherey(), 5);
  cputs("Q");
  EXPECT_EQ(row_text(5), row_with(11, "Q         "));
  EXPECT_EQ(row_text(7), row("", '.'));
  EXPECT_EQ(wherex(), 2);
  EXPECT_EQ(wherey(), 3);
}

}  // namespace
