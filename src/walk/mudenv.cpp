// The command screen's side of the editor base: its saved cursor, taking the console back,
// the save and restore of its area, and lending the console to the room editor and the help
// text through the hand-over. The window is screen columns 1-80, rows 1-23; the saved cursor
// (x, y) is 1-based and relative to that window; savescr/loadscr copy the rectangle in
// 1-based absolute screen coordinates.
#include "walk/mudenv.h"

#include <memory>

#include "console/console.h"
#include "editor/areas.h"
#include "editor/handover.h"
#include "roomedit/roomedit.h"
#include "world/zonecompare.h"

std::int16_t tmudenv::x = 1;
std::int16_t tmudenv::y = 1;

tmudenv::tmudenv(wld_table* world, std::int32_t startroom, std::int16_t znumber)
    : teditor(startroom, znumber), wld(world) {
  // The first output of a new command screen begins at the top left of its window.
  x = 1;
  y = 1;
}

void tmudenv::activate() {
  setwindow(commandarea);
  // Whatever is written on a row of the command screen takes the rest of that row: no tail of
  // an older, longer message, question or display row stays beside it.
  console::freshrows(true);
  console::gotoxy(x, y);
}

void tmudenv::savepos() {
  x = static_cast<std::int16_t>(console::wherex());
  y = static_cast<std::int16_t>(console::wherey());
}

void tmudenv::prompt() {
  activate();
  console::textcolor(7);
  console::cputs("\r\n>");
  savepos();
}

void tmudenv::savescr() {
  const screenarea& a = commandarea;
  console::gettext(a.left, a.top, a.right, a.bottom, buf.data());
}

void tmudenv::loadscr() {
  const screenarea& a = commandarea;
  console::puttext(a.left, a.top, a.right, a.bottom, buf.data());
}

namespace {

// The current room as it was before the room editor ran, with its slot: what the editor can
// change of it. Its description is read in first, as the editor shows it at once; the copy
// keeps the exits' and extras' texts folded as they are.
struct roombefore {
  std::int32_t slot;
  std::unique_ptr<troom> room;
};

roombefore roomstate(wld_table& wld, std::int32_t slot) {
  troom* room = room_in(wld, slot);
  if (!room) return {slot, nullptr};
  room->unfolddescription();
  return {slot, std::make_unique<troom>(*room)};
}

bool changedsince(const roombefore& before, wld_table& wld, std::int32_t slot) {
  const troom* room = room_in(wld, slot);
  if (slot != before.slot || !room != !before.room) return true;
  return room && !sameroom(*before.room, *room);
}

}  // namespace

bool tmudenv::runroomeditor(teditor& descedit, teditor& roomedit) {
  auto& editor = dynamic_cast<troomedit&>(roomedit);
  const roombefore before = roomstate(*wld, char_in_room);
  handover(*this, [&] { editor.runedit(descedit); });
  char_in_room = editor.char_in_room;
  descedit.char_in_room = editor.char_in_room;
  return changedsince(before, *wld, char_in_room);
}

void tmudenv::showhelp(teditor& roomedit) {
  handover(*this, [&] {
    dynamic_cast<troomedit&>(roomedit).runhelp();
    if (console::getch() == 0) console::getch();  // an extended key comes in two reads
  });
}
