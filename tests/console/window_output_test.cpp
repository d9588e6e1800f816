// Window output: clipping, wrapping at the window's right edge, scrolling, "\r" and "\n",
// cursor moves and colours. Window and screen positions are 1-based; cursor expectations
// are window-relative as wherex/wherey give them.
#include <cctype>
#include <map>
#include <tuple>
#include <vector>

#include "screen_fixture.h"

namespace {

using namespace console;
using console_test::row;
using console_test::row_with;

struct output_case {
  const char* name;
  int left, top, right, bottom;  // window
  int x, y;                      // gotoxy before the output
  std::string text;
  std::map<int, std::string> rows;  // expected whole screen rows; rows not listed stay "...."
  int end_x, end_y;
};

void PrintTo(const output_case& c, std::ostream* os) { *os << c.name; }

const output_case output_cases[] = {
    {"clipped and wrapped at the right edge", 11, 3, 20, 5, 1, 1, "0123456789ABCDEF",
     {{3, row_with(11, "0123456789")}, {4, row_with(11, "ABCDEF    ")}, {5, row_with(11, "          ")}}, 7, 2},
    {"wraps mid-window start", 11, 3, 20, 5, 9, 1, "abc",
     {{3, row_with(11, "        ab")}, {4, row_with(11, "c         ")}, {5, row_with(11, "          ")}}, 2, 2},
    {"carriage return goes to window column 1", 11, 3, 20, 5, 1, 1, "abc\rX",
     {{3, row_with(11, "Xbc       ")}, {4, row_with(11, "          ")}, {5, row_with(11, "          ")}}, 2, 1},
    {"line feed keeps the column", 11, 3, 20, 5, 1, 1, "abc\nX",
     {{3, row_with(11, "abc       ")}, {4, row_with(11, "   X      ")}, {5, row_with(11, "          ")}}, 5, 2},
    {"line feed at the bottom scrolls the window", 11, 3, 20, 5, 1, 1, "one\r\ntwo\r\nsix\nX",
     {{3, row_with(11, "two       ")}, {4, row_with(11, "six       ")}, {5, row_with(11, "   X      ")}}, 5, 3},
    {"last cell of the last row scrolls at once", 11, 3, 20, 5, 9, 3, "YZ",
     {{3, row_with(11, "          ")}, {4, row_with(11, "        YZ")}, {5, row_with(11, "          ")}}, 1, 3},
    {"long text scrolls several times", 11, 3, 13, 4, 1, 1, "abcdefghijkl",
     {{3, row_with(11, "jkl")}, {4, row_with(11, "   ")}}, 1, 2},
    {"control bytes are glyphs", 1, 1, 80, 25, 1, 1, std::string("\a\b\t\x1b\x7f\0|", 7),
     {{1, row(std::string("\a\b\t\x1b\x7f\0|", 7), ' ')}}, 8, 1},
    {"one-cell window scrolls on every character", 40, 12, 40, 12, 1, 1, "AB",
     {{12, row_with(40, " ")}}, 1, 1},
};

class window_output : public console_test::screen_test, public ::testing::WithParamInterface<output_case> {};

TEST_P(window_output, cells_and_cursor) {
  const output_case& c = GetParam();
  window(c.left, c.top, c.right, c.bottom);
  const bool full = c.left == 1 && c.top == 1 && c.right == width && c.bottom == height;
  if (full) clrscr(); else { fill_screen(); clrscr(); }
  gotoxy(c.x, c.y);
  cputs(c.text);
  for (int r = 1; r <= height; ++r) {
    auto it = c.rows.find(r);
    const std::string expected = it != c.rows.end() ? it->second : row("", full ? ' ' : '.');
    EXPECT_EQ(row_text(r), expected) << "row " << r;
  }
  EXPECT_EQ(wherex(), c.end_x);
  EXPECT_EQ(wherey(), c.end_y);
}

INSTANTIATE_TEST_SUITE_P(cases, window_output, ::testing::ValuesIn(output_cases),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           for (char& ch : n)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

using window_test = console_test::screen_test;

// With fresh rows on, a row that output moves onto is blanked from the cursor to the window's
// right edge first (light grey blanks on the current background); the row output starts on,
// and what lies outside the window, stay as they are. Setting a window turns it off again.
TEST_F(window_test, fresh_rows_take_the_rest_of_each_row_output_moves_onto) {
  fill_screen();
  window(11, 3, 20, 6);
  freshrows(true);
  textattr(0x1E);
  gotoxy(3, 1);
  cputs("ab\r\ncd\nef0123456789xy");
  EXPECT_EQ(row_text(3), row_with(11, "..ab......"));
  EXPECT_EQ(row_text(4), row_with(11, "cd        "));
  EXPECT_EQ(row_text(5), row_with(11, "..ef012345"));
  EXPECT_EQ(row_text(6), row_with(11, "6789xy    "));
  EXPECT_EQ(row_fg(6), row_with(11, "EEEEEE7777", '7'));
  EXPECT_EQ(row_bg(6), row_with(11, "1111111111", '0'));

  window(11, 3, 20, 6);
  gotoxy(1, 1);
  cputs("\n");
  EXPECT_EQ(row_text(4), row_with(11, "cd        ")) << "a new window has no fresh rows";
}

// With word wrap on, a word that output runs past the window's right edge goes on to the
// next row whole, whether it came in one piece or several, by any of the output routines;
// the row it left ends in blanks. A word as wide as the row is cut as before.
struct wrap_case {
  const char* name;
  std::vector<std::string> pieces;  // written one after the other (cputs), "|" for cputcolored
  bool on;
  std::string row1, row2, row3;     // screen rows 3-5, columns 11-20
  int end_x, end_y;
};

void PrintTo(const wrap_case& c, std::ostream* os) { *os << c.name; }

class word_wrap : public console_test::screen_test, public ::testing::WithParamInterface<wrap_case> {};

TEST_P(word_wrap, moves_the_word_that_crosses_the_edge) {
  const wrap_case& c = GetParam();
  window(11, 3, 20, 5);
  clrscr();
  wordwrap(c.on);
  for (const std::string& piece : c.pieces) {
    if (!piece.empty() && piece[0] == '|')
      cputcolored(piece.substr(1), std::string(piece.size() - 1, '\x0E'));
    else if (piece.size() == 1)
      putglyph(static_cast<unsigned char>(piece[0]));
    else
      cputs(piece);
  }
  EXPECT_EQ(row_text(3), row_with(11, c.row1, ' '));
  EXPECT_EQ(row_text(4), row_with(11, c.row2, ' '));
  EXPECT_EQ(row_text(5), row_with(11, c.row3, ' '));
  EXPECT_EQ(wherex(), c.end_x);
  EXPECT_EQ(wherey(), c.end_y);
}

INSTANTIATE_TEST_SUITE_P(
    cases, word_wrap,
    ::testing::Values(
        wrap_case{"one_piece", {"Hall Of [3040] x"}, true, "Hall Of   ", "[3040] x  ", "          ", 9, 2},
        wrap_case{"number_in_two_pieces", {"Hall Of [30", "40] x"}, true, "Hall Of   ", "[3040] x  ", "          ", 9, 2},
        wrap_case{"glyph_by_glyph", {"Hall Of [3", "0", "4", "0", "]"}, true, "Hall Of   ", "[3040]    ", "          ", 7, 2},
        wrap_case{"coloured_text", {"|Hall Of [3040]"}, true, "Hall Of   ", "[3040]    ", "          ", 7, 2},
        wrap_case{"a_blank_at_the_edge_moves_nothing", {"Hall Of Ea", " x"}, true, "Hall Of Ea", " x        ", "          ", 3, 2},
        wrap_case{"word_wider_than_the_row_starts_one_then_is_cut", {"a 0123456789ABC"}, true, "a         ", "0123456789", "ABC       ", 4, 3},
        wrap_case{"word_as_wide_as_the_row_is_cut", {"0123456789ABC"}, true, "0123456789", "ABC       ", "          ", 4, 2},
        wrap_case{"over_three_rows", {"aa bb cc dd ee ff gg hh"}, true, "aa bb cc  ", "dd ee ff  ", "gg hh     ", 6, 3},
        wrap_case{"off_cuts_the_word", {"Hall Of [3040]"}, false, "Hall Of [3", "040]      ", "          ", 5, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(window_test, word_wrap_keeps_colours_and_ends_with_the_window) {
  window(11, 3, 20, 5);
  clrscr();
  wordwrap(true);
  textattr(0x07);
  cputs("Hall Of [");
  textattr(0x0F);
  cputs("3040");
  textattr(0x08);
  cputs("]");
  EXPECT_EQ(row_text(4), row_with(11, "[3040]    ", ' '));
  EXPECT_EQ(row_fg(4), row_with(11, "7FFFF87777", '7'));
  EXPECT_EQ(row_text(3), row_with(11, "Hall Of   ", ' '));

  window(11, 3, 20, 5);
  clrscr();
  cputs("Hall Of [3040]");
  EXPECT_EQ(row_text(3), row_with(11, "Hall Of [3", ' ')) << "a new window does not wrap at words";
}

TEST_F(window_test, putch_and_cprintf_follow_the_same_rules) {
  window(11, 3, 20, 5);
  clrscr();
  putch('a');
  putch('\n');
  putch('\r');
  cprintf("%d|%s", 42, "xy");
  EXPECT_EQ(text_at(11, 3, 10), "a         ");
  EXPECT_EQ(text_at(11, 4, 10), "42|xy     ");
  EXPECT_EQ(wherex(), 6);
  EXPECT_EQ(wherey(), 2);
}

TEST_F(window_test, cprintf_has_no_length_limit) {
  const std::string long_text(300, 'x');
  cprintf("%d-%s", 42, long_text.c_str());
  EXPECT_EQ(row_text(1), "42-" + std::string(77, 'x'));
  EXPECT_EQ(row_text(2), std::string(80, 'x'));
  EXPECT_EQ(row_text(3), std::string(80, 'x'));
  EXPECT_EQ(row_text(4), row(std::string(63, 'x')));
  EXPECT_EQ(wherex(), 64);
  EXPECT_EQ(wherey(), 4);
}

TEST_F(window_test, output_and_scroll_use_the_current_colours) {
  window(11, 3, 20, 4);
  textcolor(14);
  textbackground(1);
  cputs("\nab");
  EXPECT_EQ(attr_at(11, 4), 0x1E);
  EXPECT_EQ(attr_at(12, 4), 0x1E);
  textbackground(4);
  cputs("\n");  // scrolls: the new bottom row is blank in yellow on red
  EXPECT_EQ(row_text(3), row_with(11, "ab", ' '));
  EXPECT_EQ(row_fg(3), row("7777777777" "EE", '7'));
  EXPECT_EQ(row_bg(3), row("0000000000" "11", '0'));
  EXPECT_EQ(row_text(4), row(""));
  EXPECT_EQ(row_fg(4), row("7777777777" "EEEEEEEEEE", '7'));
  EXPECT_EQ(row_bg(4), row("0000000000" "4444444444", '0'));
}

TEST_F(window_test, clrscr_blanks_only_the_window_in_the_current_attribute) {
  fill_screen();
  window(11, 3, 20, 5);
  gotoxy(4, 2);
  textcolor(15);
  textbackground(4);
  clrscr();
  EXPECT_EQ(wherex(), 1);
  EXPECT_EQ(wherey(), 1);
  EXPECT_EQ(row_text(2), row("", '.'));
  for (int r = 3; r <= 5; ++r) {
    EXPECT_EQ(row_text(r), row_with(11, "          ")) << r;
    EXPECT_EQ(row_bg(r), row("0000000000" "4444444444", '0')) << r;
    EXPECT_EQ(row_fg(r), row("7777777777" "FFFFFFFFFF", '7')) << r;
  }
  EXPECT_EQ(row_text(6), row("", '.'));
}

struct colour_case {
  std::uint8_t start;
  int fg, bg;  // -1: not set
  std::uint8_t expected;
};

TEST_F(window_test, colour_setters_change_only_their_bits) {
  const colour_case cases[] = {
      {0x07, 14, -1, 0x0E}, {0x17, 4, -1, 0x14}, {0x1E, -1, 2, 0x2E},
      {0x8F, -1, 3, 0xBF},  {0x07, 12, 5, 0x5C}, {0x70, 0, -1, 0x70},
  };
  for (const colour_case& c : cases) {
    textattr(c.start);
    if (c.fg >= 0) textcolor(c.fg);
    if (c.bg >= 0) textbackground(c.bg);
    EXPECT_EQ(model().attr, c.expected) << "start " << int(c.start) << " fg " << c.fg << " bg " << c.bg;
  }
}

struct rect {
  int left, top, right, bottom;
};

TEST_F(window_test, invalid_windows_are_ignored) {
  const rect invalid[] = {{0, 1, 80, 25}, {1, 0, 80, 25}, {1, 1, 81, 25}, {1, 1, 80, 26},
                          {10, 1, 9, 25}, {1, 5, 80, 4},  {-5, -5, -1, -1}};
  window(11, 3, 20, 5);
  gotoxy(4, 2);
  for (const rect& r : invalid) {
    window(r.left, r.top, r.right, r.bottom);
    const screen& s = model();
    EXPECT_EQ((std::array{s.win_left, s.win_top, s.win_right, s.win_bottom}), (std::array{11, 3, 20, 5}))
        << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    EXPECT_EQ(wherex(), 4);
    EXPECT_EQ(wherey(), 2);
  }
}

TEST_F(window_test, window_moves_the_cursor_to_its_top_left) {
  gotoxy(30, 20);
  window(5, 6, 70, 20);
  EXPECT_EQ(wherex(), 1);
  EXPECT_EQ(wherey(), 1);
  cputs("x");
  EXPECT_EQ(char_at(5, 6), 'x');
}

TEST_F(window_test, gotoxy_outside_the_window_is_ignored) {
  struct move {
    int x, y, expected_x, expected_y;
  };
  const move moves[] = {{1, 1, 1, 1},  {10, 3, 10, 3}, {0, 1, 5, 2},  {11, 1, 5, 2},
                        {1, 4, 5, 2},  {1, 0, 5, 2},   {-1, -1, 5, 2}, {11, 4, 5, 2}};
  window(11, 3, 20, 5);
  for (const move& m : moves) {
    gotoxy(5, 2);
    gotoxy(m.x, m.y);
    EXPECT_EQ(wherex(), m.expected_x) << m.x << "," << m.y;
    EXPECT_EQ(wherey(), m.expected_y) << m.x << "," << m.y;
  }
  gotoxy(10, 3);
  cputs("Q");  // the last cell: Q lands at (20,5), then the window scrolls
  EXPECT_EQ(char_at(20, 4), 'Q');
}

TEST_F(window_test, reset_restores_the_start_state) {
  window(11, 3, 20, 5);
  textattr(0x4F);
  cputs("dirty");
  keys->push(key::up);
  EXPECT_EQ(getch(), 0);  // leaves a scan code pending
  reset();
  const screen& s = model();
  EXPECT_EQ((std::array{s.win_left, s.win_top, s.win_right, s.win_bottom}), (std::array{1, 1, 80, 25}));
  EXPECT_EQ(s.attr, 0x07);
  EXPECT_EQ(wherex(), 1);
  EXPECT_EQ(wherey(), 1);
  EXPECT_EQ(s.pending_scan, -1);  // the scan code is dropped
  for (int r = 1; r <= height; ++r) {
    EXPECT_EQ(row_text(r), row("")) << r;
    EXPECT_EQ(row_fg(r), row("", '7')) << r;
    EXPECT_EQ(row_bg(r), row("", '0')) << r;
  }
}

// A window of the whole width scrolls many times without its rows being copied each time:
// the screen reads the same through every way in (gettext, puttext, other windows, the
// standard output stream, the model itself), also while other areas scroll in between.
TEST_F(window_test, long_output_reads_the_same_every_way) {
  fill_screen();
  window(1, 1, 80, 23);
  clrscr();
  for (int i = 0; i < 40; ++i) cputs("line " + std::to_string(i) + "\r\n");
  std::array<std::uint8_t, 2 * width * height> seen{};
  auto through_gettext = [&] {
    gettext(1, 1, width, height, seen.data());
    std::string rows;
    for (std::size_t i = 0; i < seen.size(); i += 2) rows += static_cast<char>(seen[i]);
    return rows;
  };
  auto through_model = [] {
    std::string rows;
    for (int r = 1; r <= height; ++r) rows += row_text(r);
    return rows;
  };
  const std::string first = through_gettext();
  EXPECT_EQ(first, through_model());
  EXPECT_EQ(row_text(1), row("line 18"));
  EXPECT_EQ(row_text(22), row("line 39"));
  EXPECT_EQ(row_text(23), row(""));
  EXPECT_EQ(row_text(24), row("", '.'));

  // A rectangle put into the scrolled rows, another full-width window, a narrow one, the
  // standard output stream: each scrolls an area of its own.
  const std::uint8_t xyz[] = {'X', 0x1E, 'Y', 0x1E, 'Z', 0x1E};
  puttext(5, 8, 7, 8, xyz);
  window(1, 10, 80, 15);
  for (int i = 0; i < 9; ++i) cputs("inner " + std::to_string(i) + "\r\n");
  window(10, 1, 30, 5);
  for (int i = 0; i < 7; ++i) cputs("narrow " + std::to_string(i) + "\r\n");
  EXPECT_EQ(text_at(10, 4, 8), "narrow 6");
  window(1, 1, 80, 23);
  gotoxy(1, 23);
  for (int i = 0; i < 3; ++i) cputs("again " + std::to_string(i) + "\r\n");
  stdout_write("out 1\nout 2\nout 3\nout 4\n");  // from row 23: the whole screen scrolls twice
  const std::string second = through_gettext();
  EXPECT_EQ(second, through_model());
  EXPECT_EQ(row_text(3), row("lineXYZ")) << "the rectangle went up with its row, five rows";
  EXPECT_EQ(row_text(5), row("inner 4"));
  EXPECT_EQ(row_text(10), row(""));
  EXPECT_EQ(row_text(17), row("line 39"));
  EXPECT_EQ(row_text(20), row("again 2"));
  EXPECT_EQ(row_text(21), row("out 1"));
  EXPECT_EQ(row_text(24), row("out 4"));
  EXPECT_EQ(row_text(25), row(""));
}

// A text in its colours is the text written a byte at a time, each byte after its colour:
// wrapped, scrolled, with fresh rows, "\r" shown and "\n" starting the next row, the bytes
// past its colours in the colour in force.
TEST_F(window_test, a_coloured_text_is_its_bytes_each_in_its_colour) {
  std::string text, colors;
  for (int i = 0; i < 300; ++i) {
    text += i % 37 == 36 ? '\n' : i % 53 == 52 ? '\r' : static_cast<char>('a' + i % 26);
    colors += static_cast<char>((i / 3) % 16 | (i % 5 == 0 ? 0x70 : 0));
  }
  colors.resize(260);
  struct area {
    int left, top, right, bottom;
    bool fresh;
  };
  for (const area a : {area{1, 1, 80, 23, false}, area{11, 3, 30, 9, false}, area{1, 2, 80, 6, true}}) {
    SCOPED_TRACE(a.left * 1000 + a.top);
    auto draw = [&](bool whole) {
      reset();
      fill_screen();
      window(a.left, a.top, a.right, a.bottom);
      freshrows(a.fresh);
      textattr(0x1E);
      gotoxy(5, 2);
      if (whole) {
        cputcolored(text, colors);
      } else {
        for (std::size_t i = 0; i < text.size(); ++i) {
          if (i < colors.size()) textcolor(colors[i]);
          if (text[i] == '\n')
            cputs("\r\n");
          else
            cputglyphs(text.substr(i, 1));
        }
      }
      std::vector<std::uint8_t> cells(2 * width * height);
      gettext(1, 1, width, height, cells.data());
      return std::make_tuple(cells, wherex(), wherey(), model().attr);
    };
    EXPECT_TRUE(draw(true) == draw(false));
  }
}

TEST_F(window_test, inspection_rejects_positions_off_the_screen) {
  EXPECT_THROW(row_text(0), std::out_of_range);
  EXPECT_THROW(row_fg(26), std::out_of_range);
  EXPECT_THROW(char_at(81, 1), std::out_of_range);
  EXPECT_THROW(attr_at(1, 0), std::out_of_range);
  cputs("abc");
  EXPECT_EQ(text_at(2, 1, 5), "bc   ");
  EXPECT_EQ(text_at(78, 1, 10), "   ");
}

}  // namespace
