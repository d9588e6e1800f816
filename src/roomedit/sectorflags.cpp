// The sector and room flag editors of the room editor: two lists in the side panel (from
// screen column 53, rows 2-12; the flag list's "Exit" at column 69, row 2, and the six more
// flags of tbaMUD and ROM rooms below it from column 66, rows 3-8; the eleventh sector of
// Merc, ROM and Envy rooms at column 66, row 2). Names follow the room's server family. Positions are 1-based screen columns and rows, in the window of screen columns
// 1-80, rows 1-23.
#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "console/console.h"
#include "editor/areas.h"
#include "roomedit/listkeys.h"
#include "roomedit/panel.h"
#include "roomedit/roomedit.h"

using namespace roomedit_panel;

namespace {

constexpr int firstcolumnrows = 11;  // the rows of a list's first column, rows 2-12
constexpr int firstcolumnsectors = sectortype_count;  // the sectors listed from column 53
constexpr int firstcolumnflags = roombitv_count;      // the flags listed from column 53

std::string marked(bool set, const char* name) { return std::string(set ? "\xFE " : "  ") + name; }

struct listrow {
  int x, y;
  std::string text;
};

// Draws one list: rows of (x, y, text), the highlighted one in the highlight colours, and
// leaves the cursor on it.
template <typename Row>
void drawlist(int count, int highlighted, Row rowat) {
  setwindow(commandarea);
  blankfield();
  int curx = 0, cury = 0;
  for (int i = 0; i < count; ++i) {
    const auto [x, y, text] = rowat(i);
    putlabel(x, y, text, i == highlighted);
    if (i == highlighted) curx = x, cury = y;
  }
  if (curx != 0) console::gotoxy(curx, cury);
  normalcolors();
}

// The flag list's rows in the order they are drawn: the first column, then "Exit" at the top
// of the second column and the flags below it. The flag of a row, or -1 for "Exit".
int flagexitrow(std::size_t flags) { return std::min(firstcolumnflags, static_cast<int>(flags)); }
int flagofrow(int row, std::size_t flags) {
  const int exitrow = flagexitrow(flags);
  return row < exitrow ? row : row == exitrow ? -1 : row - 1;
}

// Where a sector's row stands: the first ten from column 53, an eleventh (the area families'
// desert) at the top of the second column, from column 66.
listrow sectorrow(int sector, std::string text) {
  if (sector < firstcolumnsectors) return listrow{53, 2 + sector, std::move(text)};
  return listrow{66, 2 + sector - firstcolumnsectors, std::move(text)};
}

// A list whose rows are choices: Enter on a row but the one that leaves (leave, or the last
// when -1) picks it.
void runpicklist(int count, std::function<void(int)> draw, std::function<void(int)> pick, int leave = -1) {
  listkeys list;
  list.count = count;
  list.leave = leave;
  list.help = showroomeditorkeys;
  list.draw = std::move(draw);
  list.enter = [&pick](int row) {
    pick(row);
    return false;
  };
  runlist(list);
}

}  // namespace

void troomedit::drawsectormenu(std::int16_t row, troom& room) {
  const auto names = sectortable(room);
  const int back = static_cast<int>(names.size());  // "Back to room edit"
  drawlist(back + 1, row, [&room, names, back](int i) {
    if (i == back) return listrow{53, 1 + firstcolumnrows, "Back to room edit"};
    return sectorrow(i, marked(room.sectortype == i, names[static_cast<std::size_t>(i)]));
  });
}

void troomedit::drawroomflagsmenu(std::int16_t row, troom& room) {
  const auto flags = roomflagtable(room);
  drawlist(static_cast<int>(flags.size()) + 1, row, [&room, flags](int i) {
    const int f = flagofrow(i, flags.size());
    if (f < 0) return listrow{69, 2, "Exit"};
    const tbitvitem& flag = flags[static_cast<std::size_t>(f)];
    const std::string text = marked((room.roombitv & flag.offset) != 0, flag.flag);
    if (f < firstcolumnflags) return listrow{53, 2 + f, text};
    return listrow{66, 3 + f - firstcolumnflags, text};
  });
}

void troomedit::runsectoredit(troom& room) {
  runpicklist(
      static_cast<int>(sectortable(room).size()) + 1, [&](int row) { drawsectormenu(static_cast<std::int16_t>(row), room); },
      [&](int row) { room.sectortype = static_cast<std::int16_t>(row); });
}

void troomedit::runroomflagedit(troom& room) {
  const auto flags = roomflagtable(room);
  runpicklist(
      static_cast<int>(flags.size()) + 1, [&](int row) { drawroomflagsmenu(static_cast<std::int16_t>(row), room); },
      [&](int row) { room.roombitv ^= flags[static_cast<std::size_t>(flagofrow(row, flags.size()))].offset; },
      flagexitrow(flags.size()));
}
