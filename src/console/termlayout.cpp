// Placing the 80 x 25 model on the terminal, and the PC -> ANSI colour order.
// Model rows and terminal lines are 0-based.
#include "console/termlayout.h"

#include <algorithm>
#include <cstdio>

namespace console {

namespace {

constexpr int min_lines = height - 1;

bool blank_char(std::uint8_t ch) { return ch == ' ' || ch == 0x00 || ch == 0xFF; }

// Nothing to see: blanks on one background.
bool blank_row(const screen& s, int row) {
  const auto& cells = s.cells[row];
  // Bits 4-6 of the attribute are the background; bit 7 is left out, so 0x1F and 0x9F both count
  // as background 1.
  const int background = (cells[0].attr >> 4) & 7;
  for (const cell& c : cells) {
    if (!blank_char(c.ch) || ((c.attr >> 4) & 7) != background) return false;
  }
  return true;
}

}  // namespace

term_layout layout_for(const screen& s, int term_lines, int term_cols) {
  term_layout layout;
  if (term_cols < width || term_lines < min_lines) return layout;
  layout.fits = true;
  if (term_lines >= height) {
    layout.lines = height;
    for (int i = 0; i < height; ++i) layout.row[i] = i;
    return layout;
  }
  layout.lines = min_lines;
  const int cursor_row = s.cur_y - 1;
  if (blank_row(s, height - 2) && cursor_row != height - 2) {
    for (int i = 0; i < height - 2; ++i) layout.row[i] = i;
    layout.row[height - 2] = height - 1;
  } else {
    const int first = cursor_row == 0 ? 0 : 1;
    for (int i = 0; i < min_lines; ++i) layout.row[i] = first + i;
  }
  return layout;
}

int line_of(const term_layout& layout, int model_row) {
  for (int i = 0; i < layout.lines; ++i) {
    if (layout.row[i] == model_row) return i;
  }
  return -1;
}

std::string enlarge_request(int term_lines, int term_cols) {
  char text[128];
  std::snprintf(text, sizeof text, "Enlarge the terminal to %d x %d or more (now %d x %d).", width, min_lines, term_cols,
                term_lines);
  return text;
}

std::vector<std::string> wrapped_lines(std::string_view text, int cols, int lines) {
  std::vector<std::string> out;
  // A negative cols would turn into a huge width in the cast below, and 0 would yield only empty
  // lines.
  if (cols <= 0) return out;
  const auto width = static_cast<std::size_t>(cols);
  while (!text.empty() && static_cast<int>(out.size()) < lines) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    if (text.empty()) break;
    std::size_t take = std::min(width, text.size());
    if (take < text.size() && text[take] != ' ') {
      // "Enlarge the terminal" at 10 columns: the cut falls inside "the", so the blank at 7 ends
      // the line after "Enlarge"; the next round skips that blank.
      const std::size_t blank = text.rfind(' ', take);
      if (blank != std::string_view::npos && blank > 0) take = blank;
    }
    std::string_view line = text.substr(0, take);
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    out.emplace_back(line);
    text.remove_prefix(take);
  }
  return out;
}

int pc_to_ansi(int pc) {
  static constexpr int order[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  // Bit 3, the bright half, is kept: PC 9 gives order[1] + 8 = 12.
  return order[pc & 7] + (pc & 8);
}

}  // namespace console
