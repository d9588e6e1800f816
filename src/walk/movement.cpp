// Walking through an exit of the current room and building a new room behind an exit that
// is not there yet. Messages are written at the cursor of the command screen's window
// (screen rows 1-23); the room shown after a move is framed by the room display itself.
#include <optional>
#include <string>

#include "console/console.h"
#include "core/fatal.h"
#include "walk/display.h"
#include "walk/interpreter.h"
#include "walk/mudenv.h"
#include "walk/session.h"
#include "world/world.h"
#include "world/zonelinks.h"

namespace {

// One answer to a building question: line input of at most 5 characters, ended by Enter;
// "n" as its first key answers at once, as the quit questions take their one key. nullopt for
// Esc, whatever was typed before it.
std::optional<std::string> readanswer() {
  constexpr int capacity = 6;
  int typed = 0;  // the characters the line holds, counted as the line input counts them
  char no = 0;  // the "n" or "N" that answered
  std::optional<std::string> answer = console::cgets(capacity, [&](std::uint16_t key) {
    const auto ch = static_cast<unsigned char>(key & 0xFF);
    if (key == console::key::esc) return true;
    if ((ch == 'n' || ch == 'N') && typed == 0) {
      no = static_cast<char>(ch);
      return true;
    }
    if (ch == '\b' || key == console::key::left) {
      if (typed > 0) --typed;
    } else if (ch >= ' ' && typed < capacity - 1) {
      ++typed;
    }
    return false;
  });
  if (no == 0) return answer;
  const std::string letter(1, no);
  console::cputs(letter);  // echoed as the line input echoes what it takes
  return letter;
}

bool isno(const std::string& answer) { return answer == "n" || answer == "N"; }

// The room number an answer gives: the proposal for an empty answer, else the whole number
// typed; nullopt after saying why it is none ("3001x", a word).
std::optional<std::int32_t> answernumber(const std::string& answer, std::int32_t proposal) {
  if (answer.empty()) return proposal;
  const std::optional<std::int32_t> number = wholenumber(answer);
  if (!number) console::cputs("\r\n'" + answer + "' is not a room number.");
  return number;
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
      look_at_item(*target, *this, &session);
      return 1;
    }
    // In a world the room may be another zone's: that zone becomes the current one.
    if (session.world != nullptr) {
      const worldroom there = session.world->exittarget(session.zone, session.char_in_room, direction);
      if (there) {
        const int before = session.zone;
        session.enter(there.zone, there.slot);
        saywhichzone(session, before, *this);
        look_at_item(*session.room(), *this, &session);
        return 1;
      }
    }
  }
  console::cputs(exit->roomlinked == -1 ? "\r\nYou cannot go this way, this is undefined exit (window)."
                                        : "\r\nRoom not built, yet or exists in another zone.");
  return 1;
}

// Builds a room behind the exit that is not there yet: a copy of a room of the zone without
// its exits, or a blank one, joined to the current room both ways, as dig joins it.
void tmudenv::createroom(std::int16_t direction, tsession& session) {
  wld_table& wld = *session.wld;
  const std::int16_t zonenumber = session.zonenumber;
  troom* room = room_at(wld, session.char_in_room);
  if (room == nullptr) quelmarfatal("Char in nonexisting room!!!!\n");
  if (!validdirection(direction)) return;
  const std::int32_t zonebase = 100 * static_cast<std::int32_t>(zonenumber);

  if (!session.mayedit()) return;

  // The lowest free number, as dig takes.
  const int freeslot = lowestfreeslot(wld, zonenumber);
  if (freeslot < 0) {
    console::cprintf("\r\nZone %d is full: it has no free room number.", static_cast<int>(zonenumber));
    return;
  }
  const std::int32_t newfreeroom = zonebase + freeslot;
  console::cprintf("\r\nCreate new room [%li/(n)o]? ", static_cast<long>(newfreeroom));
  std::optional<std::string> answer = readanswer();
  if (!answer || isno(*answer)) return;
  const std::optional<std::int32_t> newroom = answernumber(*answer, newfreeroom);
  if (!newroom) return;
  std::string why;
  const int newslot = session.world != nullptr ? session.ownslot(*newroom, why) : roomslot(wld, *newroom, zonenumber);
  if (newslot < 0) {
    // In a world, the zone that owns the number is named.
    console::cputs(session.world != nullptr && why.find("belongs") != std::string::npos
                       ? "\r\n" + why
                       : std::string("\r\nThe specified room does not fit in this zone!"));
    return;
  }
  // Building into an occupied slot would destroy the room there.
  if (room_in(wld, newslot)) {
    console::cputs("\r\nThat room already exists!");
    return;
  }

  // The highest-numbered room of the zone, found before the new room exists.
  const std::int32_t copyproposal = zonebase + highestroomslot(wld);
  console::cprintf("\r\nCopy what room [%li/(n)one]? ", static_cast<long>(copyproposal));
  answer = readanswer();
  if (!answer) return;
  if (isno(*answer)) {
    buildblankroom(wld, zonenumber, newslot, *newroom, *room);
  } else {
    const std::optional<std::int32_t> sourcevnum = answernumber(*answer, copyproposal);
    if (!sourcevnum) return;
    const troom* source = room_at(wld, roomslot(wld, *sourcevnum, zonenumber));
    if (source == nullptr) {
      console::cputs("\r\nCannot copy from nonexisting room");
      return;
    }
    buildcopyroom(wld, newslot, *newroom, *source);
  }
  joinbothways(wld, zonenumber, session.char_in_room, direction, newslot);

  console::cputs("\r\n");
  move_to_direction(direction, session);
}
