// Placing the 80 x 25 model on terminals of other sizes, and the colour order.
// Model rows and terminal lines are 0-based as in termlayout.h; cursor rows are 1-based.
#include "console/termlayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

void put(console::screen& s, int row, const std::string& text, std::uint8_t attr = 0x07) {
  for (std::size_t i = 0; i < text.size(); ++i) s.cells[row][i] = {static_cast<std::uint8_t>(text[i]), attr};
}

std::vector<int> rows_of(const console::term_layout& l) { return {l.row.begin(), l.row.begin() + l.lines}; }

std::vector<int> range(int first, int last) {
  std::vector<int> v;
  for (int i = first; i <= last; ++i) v.push_back(i);
  return v;
}

std::vector<int> without_row_24() {
  std::vector<int> v = range(0, 22);
  v.push_back(24);
  return v;
}

struct layout_case {
  const char* what;
  int lines, cols;
  int row24_kind;  // 0 blank, 1 text, 2 blank blue, 3 blanks on two backgrounds
  int cursor_row;  // 1-based
  std::vector<int> rows;
};

TEST(TermLayout, RowsShownOnTerminalsOfEachSize) {
  const layout_case cases[] = {
      {"25 lines", 25, 80, 1, 5, range(0, 24)},
      {"larger terminal", 40, 132, 1, 5, range(0, 24)},
      {"24 lines, row 24 blank", 24, 80, 0, 5, without_row_24()},
      {"24 lines, row 24 blank in one colour", 24, 80, 2, 5, without_row_24()},
      {"24 lines, row 24 coloured in part", 24, 80, 3, 5, range(1, 24)},
      {"24 lines, row 24 written", 24, 80, 1, 5, range(1, 24)},
      {"24 lines, cursor on blank row 24", 24, 80, 0, 24, range(1, 24)},
      {"24 lines, row 24 written, cursor on row 1", 24, 80, 1, 1, range(0, 23)},
      {"24 lines, cursor on row 25", 24, 80, 0, 25, without_row_24()},
  };
  for (const layout_case& c : cases) {
    console::screen s{};
    put(s, 0, "top");
    put(s, 24, " <F1>: Help", 0x1F);
    if (c.row24_kind == 1) put(s, 23, "written");
    if (c.row24_kind == 2) put(s, 23, std::string(80, ' '), 0x17);
    if (c.row24_kind == 3) put(s, 23, std::string(10, ' '), 0x17);
    s.cur_y = c.cursor_row;
    const console::term_layout l = console::layout_for(s, c.lines, c.cols);
    EXPECT_TRUE(l.fits) << c.what;
    EXPECT_EQ(rows_of(l), c.rows) << c.what;
  }
}

TEST(TermLayout, TooSmallTerminalsShowTheRequest) {
  const console::screen s{};
  for (auto [lines, cols] : {std::pair{25, 79}, {23, 80}, {20, 60}, {1, 1}, {0, 0}}) {
    EXPECT_FALSE(console::layout_for(s, lines, cols).fits) << cols << " x " << lines;
  }
  const std::string request = console::enlarge_request(20, 60);
  EXPECT_EQ(request, "Enlarge the terminal to 80 x 24 or more (now 60 x 20).");
  EXPECT_LT(request.size(), 60u);  // whole on the terminal it is shown on
}

// On a terminal narrower than the request, it goes on at its blanks on the next lines, as
// many as the terminal has.
TEST(TermLayout, TheRequestWrapsAtItsBlanks) {
  const std::string request = console::enlarge_request(10, 40);
  const struct {
    int cols, lines;
    std::vector<std::string> shown;
  } cases[] = {
      {79, 25, {request}},
      {39, 10, {"Enlarge the terminal to 80 x 24 or more", "(now 40 x 10)."}},
      {38, 10, {"Enlarge the terminal to 80 x 24 or", "more (now 40 x 10)."}},
      {20, 10, {"Enlarge the terminal", "to 80 x 24 or more", "(now 40 x 10)."}},
      {20, 2, {"Enlarge the terminal", "to 80 x 24 or more"}},
      {4, 3, {"Enla", "rge", "the"}},  // a word longer than a line is cut
      {0, 10, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(console::wrapped_lines(request, c.cols, c.lines), c.shown) << c.cols << " x " << c.lines;
}

TEST(TermLayout, LineOfARow) {
  console::screen s{};
  const console::term_layout l = console::layout_for(s, 24, 80);
  EXPECT_EQ(console::line_of(l, 0), 0);
  EXPECT_EQ(console::line_of(l, 22), 22);
  EXPECT_EQ(console::line_of(l, 23), -1);
  EXPECT_EQ(console::line_of(l, 24), 23);
}

TEST(TermLayout, PcColoursInAnsiOrder) {
  // PC: black blue green cyan red magenta brown grey; ANSI: black red green yellow blue magenta cyan white.
  const int ansi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(console::pc_to_ansi(pc), ansi[pc]) << "PC colour " << pc;
}

}  // namespace
