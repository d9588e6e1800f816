// The full-screen room list. Screen rows (1-based, absolute): 1 the top border with the title,
// 2 the column names, 3 a line, 4-22 the rows, 23 the bottom border with the keys and the
// position of the chosen row; columns 1 and 80 are the box.
#include "walk/roomlist.h"

#include <algorithm>

#include "console/console.h"
#include "editor/areas.h"
#include "roomedit/listkeys.h"
#include "walk/boxscreen.h"
#include "walk/viewhelp.h"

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
  setwindow(wholescreen);
  console::gotoxy(textcol, firstrow + std::max(0, active - top));
}

int runroomlist(const roomlist& list) {
  int top = 0;
  listkeys keys;
  keys.count = static_cast<int>(list.rows.size());
  keys.page = visible;
  keys.draw = [&](int row) {
    top = scrolledtop(top, row);
    drawroomlist(list, top, row);
  };
  keys.choose = [&](int row) { return list.rows[static_cast<std::size_t>(row)].slot >= 0; };
  keys.help = showlisthelp;
  const int row = runlist(keys);
  return row < 0 ? -1 : list.rows[static_cast<std::size_t>(row)].slot;
}
