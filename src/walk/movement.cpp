// Walking through an exit of the current room and building a new room behind an exit that
// is not there yet. Messages are written at the cursor of the command screen's window
// (screen rows 1-23); the room shown after a move is framed by the room display itself.
#include <memory>
#include <string>

#include "console/console.h"
#include "core/fatal.h"
#include "walk/display.h"
#include "walk/interpreter.h"
#include "walk/mudenv.h"
#include "walk/session.h"

namespace {

// One answer to a building question: line input of at most 5 characters. Esc answers "n",
// whatever was typed before it.
std::string readanswer() {
  return console::cgets(6, [](std::uint16_t key) { return key == console::key::esc; }).value_or("n");
}

bool isno(const std::string& answer) { return answer == "n" || answer == "N"; }

// An empty answer takes the proposal; any other is read as the number at its start, so a
// word gives 0.
std::int32_t answernumber(const std::string& answer, std::int32_t proposal) {
  return answer.empty() ? proposal : leadingnumber(answer);
}

// The highest slot that holds a room, searched from slot 199 down; -1 when there is none.
int highestslot(wld_table& wld) {
  for (int slot = worldsize - 1; slot >= 0; --slot)
    if (room_in(wld, slot)) return slot;
  return -1;
}

bool validdirection(std::int16_t direction) { return direction >= 0 && direction < direction_count; }

}  // namespace

int tmudenv::move_to_direction(std::int16_t direction, tsession& session) {
  wld_table& wld = *session.wld;
  troom* room = session.room();
  if (room == nullptr) quelmarfatal("Char in nonexisting room!!!!\n");
  tdirfield* exit = validdirection(direction) ? room->dirfield[direction].get() : nullptr;
  if (exit == nullptr) {
    console::cputs("\r\nYou cannot go this way.");
    return 0;
  }
  if (exit->roomlinked != -1) {
    if (troom* target = room_in(wld, exit->rroomlinked)) {
      session.char_in_room = exit->rroomlinked;
      look_at_item(*target, *this);
      return 1;
    }
  }
  console::cputs(exit->roomlinked == -1 ? "\r\nYou cannot go this way, this is undefined exit (window)."
                                        : "\r\nRoom not built, yet or exists in another zone.");
  return 1;
}

void tmudenv::createroom(std::int16_t direction, tsession& session) {
  wld_table& wld = *session.wld;
  const std::int16_t zonenumber = session.zonenumber;
  troom* room = room_at(wld, session.char_in_room);
  if (room == nullptr) quelmarfatal("Char in nonexisting room!!!!\n");
  if (!validdirection(direction)) return;
  const std::int32_t zonebase = 100 * static_cast<std::int32_t>(zonenumber);

  const std::int32_t newfreeroom = zonebase + highestslot(wld) + 1;
  console::cprintf("\r\nCreate new room [%li/(n)o]? ", static_cast<long>(newfreeroom));
  std::string answer = readanswer();
  if (isno(answer)) return;
  const std::int32_t newroom = answernumber(answer, newfreeroom);
  const int newslot = roomslot(newroom, zonenumber);
  if (newslot < 0) {
    console::cputs("\r\nThe specified room does not fit in this zone!");
    return;
  }
  // Building into an occupied slot would destroy the room there.
  if (room_in(wld, newslot)) {
    console::cputs("\r\nThat room already exists!");
    return;
  }

  // The highest-numbered room of the zone, found before the new room exists.
  const std::int32_t copyproposal = zonebase + highestslot(wld);
  console::cprintf("\r\nCopy what room [%li/(n)one]? ", static_cast<long>(copyproposal));
  answer = readanswer();
  if (isno(answer)) return;
  const std::int32_t sourceslot = answernumber(answer, copyproposal) - zonebase;
  troom* source = room_at(wld, sourceslot);
  if (source == nullptr) {
    console::cputs("\r\nCannot copy from nonexisting room");
    return;
  }

  auto copy = std::make_unique<troom>(*source);
  copy->vnum = newroom;
  wld[newslot] = std::move(copy);

  auto& exit = room->dirfield[direction];
  if (!exit) exit = std::make_unique<tdirfield>();
  exit->roomlinked = newroom;
  exit->rroomlinked = newslot;

  console::cputs("\r\n");
  move_to_direction(direction, session);
}
