// The whole headless console at one moment (every cell, the window, the cursor, the colours),
// and key scripts that take such a picture each time a key is waited for, so that a test can
// compare the screen between any two keys. Rows and columns are 1-based absolute.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/headless.h"

namespace support {

struct moment {
  std::vector<std::uint8_t> cells = std::vector<std::uint8_t>(console::width * console::height * 2);
  int win[4] = {};
  int cur_x = 0, cur_y = 0;  // absolute
  std::uint8_t attr = 0;

  static moment take() {
    moment m;
    console::gettext(1, 1, console::width, console::height, m.cells.data());
    const console::screen& s = console::model();
    m.win[0] = s.win_left, m.win[1] = s.win_top, m.win[2] = s.win_right, m.win[3] = s.win_bottom;
    m.cur_x = s.cur_x, m.cur_y = s.cur_y, m.attr = s.attr;
    return m;
  }
  bool operator==(const moment& o) const {
    return cells == o.cells && std::equal(win, win + 4, o.win) && cur_x == o.cur_x && cur_y == o.cur_y &&
           attr == o.attr;
  }
  // The 80 characters of row r.
  std::string row(int r) const {
    std::string text;
    for (int c = 0; c < console::width; ++c) text += static_cast<char>(cells[((r - 1) * console::width + c) * 2]);
    return text;
  }
  // One hex digit a cell: the foreground colours of row r.
  std::string fg(int r) const {
    std::string digits;
    for (int c = 0; c < console::width; ++c)
      digits += "0123456789ABCDEF"[cells[((r - 1) * console::width + c) * 2 + 1] & 0x0F];
    return digits;
  }
  std::uint8_t attr_at(int col, int r) const { return cells[((r - 1) * console::width + col - 1) * 2 + 1]; }
};

// A key script (headless, or a recorder derived from it) that also keeps a moment for every
// key wait, in order: shots[n] is the screen when key n (0-based) was waited for.
template <typename Keys = console::headless>
class photographing : public Keys {
 public:
  std::vector<moment> shots;
  std::uint16_t wait_key() override {
    shots.push_back(moment::take());
    return Keys::wait_key();
  }
};

}  // namespace support
