// Shared fixture for the console model tests: a fresh headless console, a screen pre-filled
// with a visible pattern (so that cells a test must not touch show it), and row literals.
// Positions are 1-based absolute screen columns and rows.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/headless.h"

namespace console_test {

// The text padded with blanks (or cut) to a full 80-column row.
inline std::string row(std::string text, char fill = ' ') {
  text.resize(console::width, fill);
  return text;
}

// A row of `fill` with `text` placed from column `col` on.
inline std::string row_with(int col, const std::string& text, char fill = '.') {
  std::string r(console::width, fill);
  r.replace(static_cast<std::size_t>(col - 1), text.size(), text);
  return r.substr(0, console::width);
}

class screen_test : public ::testing::Test {
 protected:
  void SetUp() override { keys = &console::use_headless(); }

  // Fills every cell with `ch` in light grey, leaving window, cursor and colours alone.
  static void fill_screen(char ch = '.') {
    for (auto& r : console::model().cells)
      for (auto& c : r) c = console::cell{static_cast<std::uint8_t>(ch), 0x07};
  }

  // Puts the cursor at an absolute screen position, wherever the window is.
  static void place_cursor(int col, int row) {
    console::model().cur_x = col;
    console::model().cur_y = row;
  }

  console::headless* keys = nullptr;
};

}  // namespace console_test
