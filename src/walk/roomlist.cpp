// The full-screen room list. Screen rows (1-based, absolute): 1 the top border with the title,
// 2 the column names, 3 a line, 4-22 the rows, 23 the bottom border with the keys and the
// position of the chosen row; columns 1 and 80 are the box.
#include "walk/roomlist.h"

#include <algorithm>

#include "console/console.h"
#include "walk/boxscreen.h"

using namespace boxscreen;
using namespace roomlistlayout;

namespace {

constexpr const char* legend = "<Enter> go there \xCD <Esc> back \xCD <\x18\x19 PgUp PgDn Home End> choose";

// Keeps the chosen row in view, moving the view as little as possible.
int scrolledtop(int top, int active) {
  if (active < top) return active;
  if (active >= top + visible) return active - visible + 1;
  return top;
}

}  // namespace

void drawroomlist(const roomlist& list, int top, int active) {
  drawbox(list.title, legend);
  paint(textcol, headerrow, fit(list.header, textwidth), lightcyan);
  paint(textcol, headerrow + 1, std::string(textwidth, static_cast<char>(196)), lightgrey);
  paint(leftcol, headerrow + 1, "\xC7", lightgrey);
  paint(rightcol, headerrow + 1, "\xB6", lightgrey);
  const int count = static_cast<int>(list.rows.size());
  for (int i = 0; i < visible && top + i < count; ++i) {
    const listrow& row = list.rows[static_cast<std::size_t>(top + i)];
    const std::string text = fit(row.text, textwidth);
    std::string attrs(textwidth, static_cast<char>(lightgrey));
    for (std::size_t c = 0; c < row.colors.size() && c < attrs.size(); ++c) attrs[c] = row.colors[c];
    if (top + i == active) attrs.assign(textwidth, static_cast<char>(highlight));
    paint(textcol, firstrow + i, text, attrs);
  }
  if (count > 0) {
    const std::string where = " " + std::to_string(active + 1) + "/" + std::to_string(count) + " ";
    paint(rightcol - 1 - static_cast<int>(where.size()), bottomrow, where, white);
  }
  console::window(1, 1, 80, 25);
  console::gotoxy(textcol, firstrow + std::max(0, active - top));
}

int runroomlist(const roomlist& list) {
  const int count = static_cast<int>(list.rows.size());
  int active = 0, top = 0;
  for (;;) {
    drawroomlist(list, top, active);
    const std::uint16_t key = console::bioskey();
    switch (key) {
      case console::key::up: active = std::max(0, active - 1); break;
      case console::key::down: active = std::min(count - 1, active + 1); break;
      case console::key::pgup: active = std::max(0, active - visible); break;
      case console::key::pgdn: active = std::min(count - 1, active + visible); break;
      case console::key::home: active = 0; break;
      case console::key::end: active = count - 1; break;
      case console::key::esc: return -1;
      case console::key::enter:
        if (active >= 0 && active < count && list.rows[static_cast<std::size_t>(active)].slot >= 0)
          return list.rows[static_cast<std::size_t>(active)].slot;
        break;
      default: break;
    }
    active = std::max(0, active);
    top = scrolledtop(top, active);
  }
}
