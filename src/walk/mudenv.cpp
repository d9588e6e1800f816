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
#include "walk/commands.h"
#include "walk/session.h"
#include "world/zonecompare.h"

std::int16_t tmudenv::x = 1;
std::int16_t tmudenv::y = 1;

tmudenv::tmudenv() {
  // The first output of a new command screen begins at the top left of its window.
  x = 1;
  y = 1;
}

void tmudenv::activate() {
  setwindow(commandarea);
  // Whatever is written on a row of the command screen takes the rest of that row: no tail of
  // an older, longer message, question or display row stays beside it.
  console::freshrows(true);
  // A long line goes on at a blank, so that no number or word is split over two rows.
  console::wordwrap(true);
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

// Whether the room in the slot differs from the room as it was (present or not, in the
// slot it was in).
bool changedsince(const tmudenv::roomsnapshot& before, wld_table& wld, std::int32_t slot) {
  const troom* room = room_in(wld, slot);
  if (slot != before.slot || !room != !before.present) return true;
  return room && !sameroom(*before.room, *room);
}

}  // namespace

void tmudenv::takesnapshot(const tplace& here) {
  before.slot = here.char_in_room;
  troom* room = here.room();
  before.present = room != nullptr;
  if (!room) return;
  // Every text of the room is read in, here and so in the copy: the check afterwards then
  // compares texts as they are. A text the editor read in (shown in a list) against one the
  // copy still held folded would have to be read from the file's lines again for it, every
  // exit's and extra's on an Esc after browsing the lists.
  room->unfold();
  if (before.room)
    before.room->copyfrom(*room);
  else
    before.room = std::make_unique<troom>(*room);
}

bool tmudenv::runroomeditor(tsession& session) {
  // The copy of the room is taken once the editor is on the terminal, before its first key.
  handover(*this, [&] { session.roomedit.runedit(session, session.descedit, [&] { takesnapshot(session); }); });
  const bool changed = changedsince(before, *session.wld, session.char_in_room);
  // A zone claimed for the editor and left as it was read is let go again.
  if (session.guard != nullptr && session.world != nullptr) session.guard->settle(session.zone);
  return changed;
}

void tmudenv::showhelp() {
  handover(*this, [&] {
    runhelp();
    if (console::getch() == 0) console::getch();  // an extended key comes in two reads
  });
}
