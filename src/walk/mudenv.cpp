// The command screen's side of the editor base: its saved cursor, taking the console back
// and the save and restore of its area. The window is screen columns 1-80, rows 1-23; the
// saved cursor (x, y) is 1-based and relative to that window; savescr/loadscr copy the
// rectangle in 1-based absolute screen coordinates.
#include "walk/mudenv.h"

#include "console/console.h"
#include "roomedit/roomedit.h"

namespace {
constexpr int area_left = 1, area_top = 1, area_right = 80, area_bottom = 23;
}  // namespace

std::int16_t tmudenv::x = 1;
std::int16_t tmudenv::y = 1;

tmudenv::tmudenv(wld_table* world, std::int32_t startroom, std::int16_t znumber)
    : teditor(startroom, znumber), wld(world) {
  // The first output of a new command screen begins at the top left of its window.
  x = 1;
  y = 1;
}

void tmudenv::activate() {
  console::window(area_left, area_top, area_right, area_bottom);
  console::gotoxy(x, y);
}

void tmudenv::savepos() {
  x = static_cast<std::int16_t>(console::wherex());
  y = static_cast<std::int16_t>(console::wherey());
}

void tmudenv::savescr() { console::gettext(area_left, area_top, area_right, area_bottom, buf.data()); }

void tmudenv::loadscr() { console::puttext(area_left, area_top, area_right, area_bottom, buf.data()); }

void tmudenv::runroomeditor(teditor& descedit, teditor& roomedit) {
  auto& editor = dynamic_cast<troomedit&>(roomedit);
  savepos();
  savescr();
  editor.runedit(descedit);
  loadscr();
  activate();
  char_in_room = editor.char_in_room;
  descedit.char_in_room = editor.char_in_room;
}
