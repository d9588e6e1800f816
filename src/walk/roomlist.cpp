// The full-screen room list. Screen rows (1-based, absolute): 1 the top border with the title,
// 2 the column names, 3 a line, 4-22 the rows, 23 the bottom border with the keys and the
// position of the chosen row; columns 1 and 80 are the box.
#include "walk/roomlist.h"

#include <algorithm>
#include <utility>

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

const std::vector<listrow>& shownrows::at(const roomlist& list, int top) {
  const int last = std::min(list.count, top + visible);  // past the last row in view
  std::vector<listrow> now;
  now.reserve(static_cast<std::size_t>(std::max(0, last - top)));
  const int kept = static_cast<int>(rows.size());
  for (int i = top; i < last; ++i) {
    if (i >= first && i < first + kept)
      now.push_back(std::move(rows[static_cast<std::size_t>(i - first)]));
    else
      now.push_back(list.row(i));
  }
  rows = std::move(now);
  first = top;
  return rows;
}

void drawroomlist(const roomlist& list, int top, int active) {
  shownrows shown;
  drawroomlist(list, top, active, shown);
}

void drawroomlist(const roomlist& list, int top, int active, shownrows& shown) {
  drawbox(list.title, legend);
  paint(textcol, headerrow, fit(list.header, textwidth), lightcyan);
  paint(textcol, headerrow + 1, std::string(textwidth, static_cast<char>(196)), lightgrey);
  paint(leftcol, headerrow + 1, "\xC7", lightgrey);
  paint(rightcol, headerrow + 1, "\xB6", lightgrey);
  const std::vector<listrow>& rows = shown.at(list, top);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const listrow& row = rows[i];
    const std::string text = fit(row.text, textwidth);
    std::string attrs(textwidth, static_cast<char>(lightgrey));
    for (std::size_t c = 0; c < row.colors.size() && c < attrs.size(); ++c) attrs[c] = row.colors[c];
    if (top + static_cast<int>(i) == active) attrs.assign(textwidth, static_cast<char>(highlight));
    paint(textcol, firstrow + static_cast<int>(i), text, attrs);
  }
  if (list.count > 0) {
    const std::string where = " " + std::to_string(active + 1) + "/" + std::to_string(list.count) + " ";
    paint(rightcol - 1 - static_cast<int>(where.size()), bottomrow, where, white);
  }
  setwindow(wholescreen);
  console::gotoxy(textcol, firstrow + std::max(0, active - top));
}

int runroomlist(const roomlist& list) { return chooseinlist(list).slot; }

listchoice chooseinlist(const roomlist& list) {
  int top = 0;
  shownrows shown;
  listkeys keys;
  keys.count = list.count;
  keys.page = visible;
  keys.draw = [&](int row) {
    top = scrolledtop(top, row);
    drawroomlist(list, top, row, shown);
  };
  // The chosen row is always in view: its slot is that of the row drawn.
  auto rowat = [&](int row) -> const listrow& { return shown.at(list, top)[static_cast<std::size_t>(row - top)]; };
  keys.choose = [&](int row) { return rowat(row).slot >= 0; };
  keys.help = showlisthelp;
  const int row = runlist(keys);
  if (row < 0) return {};
  return {rowat(row).zone, rowat(row).slot};
}
