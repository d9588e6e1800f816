// The console model: the 80 x 25 cell grid, the text window with its clipping and scrolling,
// the cursor and colours, rectangle copies, key reading on top of the current backend, line
// input and the standard output stream.
//
// Coordinates: the model keeps the window and the cursor in 1-based absolute screen columns
// and rows; gotoxy/wherex/wherey translate to and from 1-based window coordinates. The cell
// array is indexed [row - 1][column - 1].
//
// The window functions and the standard output stream share one cursor, as on the PC. After
// stdout_write the cursor may stand outside the current window; wherex/wherey then report it
// relative to the window (possibly below 1 or beyond its size), and the next window output
// first moves it to the nearest cell inside the window, so window output never leaves the
// window.
#include "console/console.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstddef>
#include <cstring>
#include <utility>

#include "console/headless.h"
#include "console/stdoutrecord.h"
#include "core/vformat.h"

namespace console {

namespace {

constexpr std::uint8_t light_grey = 0x07;

screen the_screen;

// Until someone installs a backend, keys come from an empty script: a read fails at once
// instead of blocking on nothing.
std::unique_ptr<backend>& backend_slot() {
  static std::unique_ptr<backend> slot = std::make_unique<headless>();
  return slot;
}

// Rows top..bottom of the whole width scrolled up `shift` times without moving them: row r of
// the screen is held in row top + (r - top + shift) mod (bottom - top + 1) of the cell array.
// A long output scrolls a window once per line; the rows are put in their places once, when
// the model is looked at from outside (model()) or another area scrolls.
struct rotation {
  int top = 1, bottom = 1, shift = 0;
};
rotation rotated;

int held_row(int row) {
  if (rotated.shift == 0 || row < rotated.top || row > rotated.bottom) return row;
  return rotated.top + (row - rotated.top + rotated.shift) % (rotated.bottom - rotated.top + 1);
}

cell& at(int col, int row) { return the_screen.cells[held_row(row) - 1][col - 1]; }

// Puts rotated rows in their places.
void settle_rows() {
  if (rotated.shift == 0) return;
  // The rows held first go last: copied aside, the others moved up over them in one move.
  auto& cells = the_screen.cells;
  using row = std::array<cell, width>;
  const std::size_t first = static_cast<std::size_t>(rotated.top - 1);
  const std::size_t shift = static_cast<std::size_t>(rotated.shift);
  const std::size_t count = static_cast<std::size_t>(rotated.bottom - rotated.top + 1);
  std::array<row, height> aside;
  std::memcpy(aside.data(), &cells[first], shift * sizeof(row));
  std::memmove(&cells[first], &cells[first + shift], (count - shift) * sizeof(row));
  std::memcpy(&cells[first + count - shift], aside.data(), shift * sizeof(row));
  rotated.shift = 0;
}

// Moves the rows top+1..bottom of columns left..right up by one and blanks the bottom row.
void scroll_up(int left, int top, int right, int bottom, std::uint8_t attr) {
  if (left == 1 && right == width && top < bottom) {
    if (rotated.shift != 0 && (rotated.top != top || rotated.bottom != bottom)) settle_rows();
    rotated.top = top;
    rotated.bottom = bottom;
    rotated.shift = (rotated.shift + 1) % (bottom - top + 1);
  } else {
    settle_rows();
    auto& cells = the_screen.cells;
    for (int row = top; row < bottom; ++row)
      std::copy(cells[row].begin() + (left - 1), cells[row].begin() + right, cells[row - 1].begin() + (left - 1));
  }
  std::fill_n(&at(left, bottom), right - left + 1, cell{' ', attr});
}

// Brings a cursor that stdout output left outside the window back to the nearest window cell.
void clamp_cursor_to_window() {
  screen& s = the_screen;
  s.cur_x = std::clamp(s.cur_x, s.win_left, s.win_right);
  s.cur_y = std::clamp(s.cur_y, s.win_top, s.win_bottom);
}

void window_line_feed() {
  screen& s = the_screen;
  if (s.cur_y >= s.win_bottom) {
    scroll_up(s.win_left, s.win_top, s.win_right, s.win_bottom, s.attr);
    s.cur_y = s.win_bottom;
  } else {
    ++s.cur_y;
    if (s.fresh_rows) {
      const cell blank{' ', static_cast<std::uint8_t>((s.attr & 0x70) | light_grey)};
      if (s.cur_x <= s.win_right) std::fill_n(&at(s.cur_x, s.cur_y), s.win_right - s.cur_x + 1, blank);
    }
  }
}

// Window output past the right edge: on at the start of the next row (marked for wordwrap).
void window_wrap() {
  screen& s = the_screen;
  s.cur_x = s.win_left;
  window_line_feed();
  s.wrap_row = s.word_wrap ? s.cur_y : 0;
}

// Before window output of next at the cursor: when the output just went past the right edge
// in the middle of a word (the row above ends in a character, next is one), the part of the
// word on the row above moves down to the cursor, which goes on after it.
void carry_word(unsigned char next) {
  screen& s = the_screen;
  if (s.wrap_row == 0) return;
  const bool atwrap = s.wrap_row == s.cur_y && s.cur_x == s.win_left;
  s.wrap_row = 0;
  if (!atwrap || next == ' ' || s.cur_y <= s.win_top) return;
  const int above = s.cur_y - 1;
  if (at(s.win_right, above).ch == ' ') return;
  int blank = s.win_right;
  while (blank >= s.win_left && at(blank, above).ch != ' ') --blank;
  if (blank < s.win_left) return;  // a word as wide as the row: cut there
  const int moved = s.win_right - blank;
  std::copy_n(&at(blank + 1, above), moved, &at(s.win_left, s.cur_y));
  std::fill_n(&at(blank + 1, above), moved, cell{' ', static_cast<std::uint8_t>((s.attr & 0x70) | light_grey)});
  s.cur_x += moved;
}

// One byte of window output at the cursor, in the current attribute, as its glyph.
void window_glyph(unsigned char c) {
  screen& s = the_screen;
  clamp_cursor_to_window();
  carry_word(c);
  at(s.cur_x, s.cur_y) = cell{c, s.attr};
  if (++s.cur_x > s.win_right) window_wrap();
}

// One byte of window output at the cursor: "\r" and "\n" move the cursor, every other byte
// is put as its glyph.
void window_put(unsigned char c) {
  screen& s = the_screen;
  clamp_cursor_to_window();
  switch (c) {
    case '\r':
      s.cur_x = s.win_left;
      s.wrap_row = 0;
      return;
    case '\n':
      window_line_feed();
      s.wrap_row = 0;
      return;
    default:
      window_glyph(c);
  }
}

// Window output of a text at the cursor, as window_put (controls) or window_glyph puts it byte
// by byte: the bytes up to the window's right edge or the next "\r" or "\n" at once.
void window_text(std::string_view text, bool controls) {
  screen& s = the_screen;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (controls && (c == '\r' || c == '\n')) {
      window_put(c);
      ++i;
      continue;
    }
    clamp_cursor_to_window();
    carry_word(c);
    const std::size_t limit = std::min(static_cast<std::size_t>(s.win_right - s.cur_x + 1), text.size() - i);
    const std::uint8_t attr = s.attr;
    cell* to = &at(s.cur_x, s.cur_y);
    std::size_t n = 0;
    for (; n < limit; ++n) {
      const auto ch = static_cast<std::uint8_t>(text[i + n]);
      if (controls && (ch == '\r' || ch == '\n')) break;
      to[n] = cell{ch, attr};
    }
    i += n;
    s.cur_x += static_cast<int>(n);
    if (s.cur_x > s.win_right) window_wrap();
  }
}

void screen_line_feed() {
  screen& s = the_screen;
  if (s.cur_y >= height) {
    scroll_up(1, 1, width, height, light_grey);
    s.cur_y = height;
  } else {
    ++s.cur_y;
  }
}

// One byte of the standard output stream at the cursor: whole screen, always light grey.
void stdout_put(unsigned char c) {
  screen& s = the_screen;
  switch (c) {
    case '\r':
      s.cur_x = 1;
      return;
    case '\n':
      s.cur_x = 1;
      screen_line_feed();
      return;
    default:
      at(s.cur_x, s.cur_y) = cell{c, light_grey};
      if (++s.cur_x > width) {
        s.cur_x = 1;
        screen_line_feed();
      }
  }
}

// Calls f(cells, count, index) for each row of the rectangle that lies on the screen, with
// the row's first cell on the screen, how many of its cells lie there and that cell's position
// in a buffer that covers the whole rectangle. Inverted rectangles do nothing.
template <typename F>
void for_each_rect_row(int left, int top, int right, int bottom, F f) {
  if (left > right || top > bottom) return;
  const long long cols = static_cast<long long>(right) - left + 1;
  const int row_from = std::max(top, 1), row_to = std::min(bottom, height);
  const int col_from = std::max(left, 1), col_to = std::min(right, width);
  if (col_from > col_to) return;
  for (int row = row_from; row <= row_to; ++row)
    f(&at(col_from, row), static_cast<std::size_t>(col_to - col_from + 1), (static_cast<long long>(row) - top) * cols + (col_from - left));
}

}  // namespace

screen& model() {
  settle_rows();
  return the_screen;
}

std::unique_ptr<backend> set_backend(std::unique_ptr<backend> b) {
  return std::exchange(backend_slot(), std::move(b));
}

backend* current_backend() { return backend_slot().get(); }

void reset() {
  the_screen = screen{};
  rotated = rotation{};
  stdout_forget();
}

// --- window, cursor, colours ---

void window(int left, int top, int right, int bottom) {
  if (left < 1 || top < 1 || right > width || bottom > height || left > right || top > bottom) return;
  screen& s = the_screen;
  s.win_left = left;
  s.win_top = top;
  s.win_right = right;
  s.win_bottom = bottom;
  s.cur_x = left;
  s.cur_y = top;
  s.fresh_rows = false;
  s.word_wrap = false;
  s.wrap_row = 0;
}

void freshrows(bool on) { the_screen.fresh_rows = on; }

void wordwrap(bool on) {
  the_screen.word_wrap = on;
  the_screen.wrap_row = 0;
}

void clrscr() {
  screen& s = the_screen;
  for (int row = s.win_top; row <= s.win_bottom; ++row)
    for (int col = s.win_left; col <= s.win_right; ++col) at(col, row) = cell{' ', s.attr};
  s.cur_x = s.win_left;
  s.cur_y = s.win_top;
  s.wrap_row = 0;
}

void gotoxy(int x, int y) {
  screen& s = the_screen;
  if (x < 1 || y < 1 || x > s.win_right - s.win_left + 1 || y > s.win_bottom - s.win_top + 1) return;
  s.cur_x = s.win_left + x - 1;
  s.cur_y = s.win_top + y - 1;
  s.wrap_row = 0;
}

int wherex() { return the_screen.cur_x - the_screen.win_left + 1; }
int wherey() { return the_screen.cur_y - the_screen.win_top + 1; }

void textcolor(int fg) {
  the_screen.attr = static_cast<std::uint8_t>((the_screen.attr & 0xF0) | (fg & 0x0F));
}

void textbackground(int bg) {
  the_screen.attr = static_cast<std::uint8_t>((the_screen.attr & 0x8F) | ((bg & 0x07) << 4));
}

void textattr(std::uint8_t attr) { the_screen.attr = attr; }

// --- output at the cursor, clipped to the window ---

void cputs(std::string_view text) { window_text(text, true); }

void cprintf(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  const std::string text = vformat(fmt, args);
  va_end(args);
  cputs(text);
}

void putch(int c) { window_put(static_cast<unsigned char>(c)); }

void cputglyphs(std::string_view text) { window_text(text, false); }

void cputcolored(std::string_view text, std::string_view colors) {
  screen& s = the_screen;
  // Held in locals: the cells written are bytes, which the compiler must take as able to
  // change anything else in memory.
  const char* const bytes = text.data();
  const char* const color = colors.data();
  const std::size_t size = text.size(), colored = colors.size();
  std::uint8_t attr = s.attr;
  for (std::size_t i = 0; i < size;) {
    if (bytes[i] == '\n') {
      if (i < colored) s.attr = attr = static_cast<std::uint8_t>((attr & 0xF0) | (color[i] & 0x0F));
      window_put('\r');
      window_put('\n');
      ++i;
      continue;
    }
    clamp_cursor_to_window();
    carry_word(static_cast<unsigned char>(bytes[i]));
    const std::size_t limit = std::min(static_cast<std::size_t>(s.win_right - s.cur_x + 1), size - i);
    cell* to = &at(s.cur_x, s.cur_y);
    // The bytes with a colour, then those past the end of the colours.
    const std::size_t withcolor = i < colored ? std::min(limit, colored - i) : 0;
    const std::uint8_t background = attr & 0xF0;
    std::size_t n = 0;
    for (; n < withcolor && bytes[i + n] != '\n'; ++n) {
      attr = static_cast<std::uint8_t>(background | (color[i + n] & 0x0F));
      to[n] = cell{static_cast<std::uint8_t>(bytes[i + n]), attr};
    }
    if (n == withcolor)
      for (; n < limit && bytes[i + n] != '\n'; ++n) to[n] = cell{static_cast<std::uint8_t>(bytes[i + n]), attr};
    s.attr = attr;
    i += n;
    s.cur_x += static_cast<int>(n);
    if (s.cur_x > s.win_right) window_wrap();
  }
}

void putglyph(int c) { window_glyph(static_cast<unsigned char>(c)); }

// --- rectangles ---

void gettext(int left, int top, int right, int bottom, std::uint8_t* dest) {
  if (left > right || top > bottom) return;
  // Cells of the rectangle that lie off the screen read as blank light grey.
  const long long cells = (static_cast<long long>(right) - left + 1) * (static_cast<long long>(bottom) - top + 1);
  if (left < 1 || top < 1 || right > width || bottom > height)
    for (long long i = 0; i < cells; ++i) {
      dest[2 * i] = ' ';
      dest[2 * i + 1] = light_grey;
    }
  // A cell is its character and then its attribute, as the buffer holds them.
  static_assert(sizeof(cell) == 2 && offsetof(cell, ch) == 0 && offsetof(cell, attr) == 1);
  for_each_rect_row(left, top, right, bottom, [dest](const cell* cells, std::size_t count, long long i) {
    std::memcpy(dest + 2 * i, cells, sizeof(cell) * count);
  });
}

void puttext(int left, int top, int right, int bottom, const std::uint8_t* src) {
  for_each_rect_row(left, top, right, bottom, [src](cell* cells, std::size_t count, long long i) {
    std::memcpy(cells, src + 2 * i, sizeof(cell) * count);
  });
}

// --- keys ---

std::uint16_t bioskey() { return current_backend()->wait_key(); }

void show() {
  if (backend* b = current_backend()) b->present();
}

int getch() {
  screen& s = the_screen;
  if (s.pending_scan >= 0) return std::exchange(s.pending_scan, -1);
  const std::uint16_t code = bioskey();
  if (code & 0xFF) return code & 0xFF;
  s.pending_scan = code >> 8;
  return 0;
}

namespace {

// Steps the cursor back one cell in the window, to the end of the row above from column 1.
void cursor_back() {
  screen& s = the_screen;
  s.wrap_row = 0;
  if (s.cur_x > s.win_left) {
    --s.cur_x;
  } else if (s.cur_y > s.win_top) {
    s.cur_x = s.win_right;
    --s.cur_y;
  }
}

}  // namespace

std::string cgets(int capacity) { return *cgets(capacity, nullptr); }

std::optional<std::string> cgets(int capacity, const std::function<bool(std::uint16_t)>& ends) {
  const std::size_t room = capacity > 1 ? static_cast<std::size_t>(capacity - 1) : 0;
  std::string text;
  for (;;) {
    const std::uint16_t code = bioskey();
    if (ends && ends(code)) return std::nullopt;
    const unsigned char ch = code & 0xFF;
    if (ch == '\r') return text;
    if (ch == '\b' || code == key::left) {
      if (text.empty()) continue;
      text.pop_back();
      clamp_cursor_to_window();
      cursor_back();
      // The blank goes straight into the cell: writing it as output could scroll the window
      // when the erased character is the window's last cell.
      at(the_screen.cur_x, the_screen.cur_y) = cell{' ', the_screen.attr};
      continue;
    }
    // Esc is no character of a line: a hook gives it its meaning, or it types nothing.
    if (ch == 0 || ch < 0x20 || text.size() >= room) continue;
    text.push_back(static_cast<char>(ch));
    window_put(ch);
  }
}

// --- the standard output stream ---

void stdout_write(std::string_view text) {
  stdout_add_to_record(text);
  for (char c : text) stdout_put(static_cast<unsigned char>(c));
}

void stdout_printf(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  const std::string text = vformat(fmt, args);
  va_end(args);
  stdout_write(text);
}

}  // namespace console
