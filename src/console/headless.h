// Headless backend: keys come from a script, the screen is only the model. Used by tests
// and by the random-session driver. Positions in the inspection helpers are 1-based
// absolute screen columns and rows; a position off the screen throws std::out_of_range.
#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

#include "console/console.h"

namespace console {

// Thrown when a key is read after the script has run out: a test that waits for a key it
// never scripted fails at once instead of hanging.
struct script_exhausted : std::runtime_error {
  script_exhausted() : std::runtime_error("headless console: a key was read past the end of the key script") {}
};

class headless : public backend {
 public:
  std::uint16_t wait_key() override;

  void push(std::uint16_t code) { keys.push_back(code); }
  void push(std::initializer_list<std::uint16_t> codes) { keys.insert(keys.end(), codes); }
  // Each character as the key a US keyboard gives for it ("\r" is Enter, "\x1b" Esc,
  // "\b" Backspace, "\t" Tab).
  void type(std::string_view text);
  std::size_t remaining() const { return keys.size(); }
  std::size_t reads() const { return count; }

 private:
  std::deque<std::uint16_t> keys;
  std::size_t count = 0;
};

// Resets the model and installs a fresh headless backend; returns it (owned by the console).
headless& use_headless();

// The 80 characters of a screen row (1..25), CP437 bytes as they are.
std::string row_text(int row);
// len characters of a row from column col on (fewer where the row ends).
std::string text_at(int col, int row, int len);
std::uint8_t char_at(int col, int row);
std::uint8_t attr_at(int col, int row);
// One hex digit per cell: the foreground colour (attr & 0x0F) of each column of the row.
std::string row_fg(int row);
// One hex digit per cell: the background colour ((attr >> 4) & 7).
std::string row_bg(int row);

}  // namespace console
