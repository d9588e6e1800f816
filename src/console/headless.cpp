// The headless backend: keys come from a script, the screen is only the model, and the
// inspection helpers read the model's cells. Positions are 1-based absolute screen columns
// and rows; a position off the screen throws std::out_of_range so a test that looks at the
// wrong place fails with a clear message.
#include "console/headless.h"

#include <string>

namespace console {

namespace {

void check_row(int row) {
  if (row < 1 || row > height) throw std::out_of_range("headless console: no screen row " + std::to_string(row));
}

void check_cell(int col, int row) {
  check_row(row);
  if (col < 1 || col > width) throw std::out_of_range("headless console: no screen column " + std::to_string(col));
}

const cell& cell_at(int col, int row) {
  check_cell(col, row);
  return model().cells[row - 1][col - 1];
}

char hex_digit(int v) { return "0123456789ABCDEF"[v & 0x0F]; }

}  // namespace

std::uint16_t headless::wait_key() {
  if (keys.empty()) throw script_exhausted();
  const std::uint16_t code = keys.front();
  keys.pop_front();
  ++count;
  return code;
}

void headless::type(std::string_view text) {
  for (char c : text) push(ascii_keycode(static_cast<unsigned char>(c)));
}

headless& use_headless() {
  reset();
  auto fresh = std::make_unique<headless>();
  headless& ref = *fresh;
  set_backend(std::move(fresh));
  return ref;
}

std::string row_text(int row) {
  check_row(row);
  std::string out;
  for (const cell& c : model().cells[row - 1]) out.push_back(static_cast<char>(c.ch));
  return out;
}

std::string text_at(int col, int row, int len) {
  check_cell(col, row);
  std::string out;
  for (int x = col; x < col + len && x <= width; ++x) out.push_back(static_cast<char>(cell_at(x, row).ch));
  return out;
}

std::uint8_t char_at(int col, int row) { return cell_at(col, row).ch; }

std::uint8_t attr_at(int col, int row) { return cell_at(col, row).attr; }

std::string row_fg(int row) {
  check_row(row);
  std::string out;
  for (const cell& c : model().cells[row - 1]) out.push_back(hex_digit(c.attr & 0x0F));
  return out;
}

std::string row_bg(int row) {
  check_row(row);
  std::string out;
  for (const cell& c : model().cells[row - 1]) out.push_back(hex_digit((c.attr >> 4) & 0x07));
  return out;
}

}  // namespace console
