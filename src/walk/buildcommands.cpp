// dig, link and unlink: exits made and removed both ways between the current room and a room
// of the zone. Messages go into the command screen's window at its cursor.
#include "walk/buildcommands.h"

#include <memory>
#include <optional>
#include <string>

#include "console/console.h"
#include "walk/commands.h"
#include "walk/interpreter.h"
#include "walk/mudenv.h"
#include "walk/session.h"
#include "world/world.h"
#include "world/zonelinks.h"

namespace {

void say(const std::string& text) { console::cputs("\r\n" + text); }

// The first word of text, and text after it (blanks skipped).
std::string_view firstword(std::string_view text) { return text.substr(0, text.find(' ')); }
std::string_view afterword(std::string_view text) {
  const std::size_t blank = text.find(' ');
  if (blank == std::string_view::npos) return {};
  const std::size_t next = text.find_first_not_of(' ', blank);
  return next == std::string_view::npos ? std::string_view() : text.substr(next);
}

bool startswithdigit(std::string_view text) { return !text.empty() && text[0] >= '0' && text[0] <= '9'; }

// Where an exit leads, for messages: "to room 3002" or "a window".
std::string exittarget_text(const tdirfield& exit) {
  return exit.roomlinked == -1 ? std::string("a window") : "to room " + std::to_string(exit.roomlinked);
}

// The direction named by the first word of arguments, or -1 after saying why not.
int directionargument(std::string_view arguments) {
  const int direction = parsedirection(arguments);
  if (direction < 0)
    say("'" + std::string(firstword(arguments)) + "' is not a direction (north, east, south, west, up, down).");
  return direction;
}

// The room number the first word of text is, or -1 after saying why it cannot be one of the
// builder's zone ("3003x" is no number, "Room 3200 is outside zone 30."): in a world, a number
// another zone owns is refused with that zone ("Room 3100 belongs to zone 31 (31.wld).").
std::int32_t ownnumberargument(std::string_view text, const tplace& here) {
  const std::optional<std::int32_t> number = wholenumber(firstword(text));
  if (!startswithdigit(text) || !number) {
    say("'" + std::string(firstword(text)) + "' is not a room number.");
    return -1;
  }
  std::string why;
  if (here.ownslot(*number, why) < 0) {
    say(why);
    return -1;
  }
  return *number;
}

// A room of the world by number, with the zone whose table holds it (opened).
struct placedroom {
  troom* room = nullptr;
  int zone = -1;
  wld_table* wld = nullptr;
  std::int16_t zonenumber = 0;
  int slot = -1;
};

// The room of number vnum wherever it is in the builder's world (his own zone first); nothing
// when no zone has it.
placedroom worldroomof(const tplace& here, std::int32_t vnum) {
  tworld& world = *here.world;
  worldroom found;
  if (const int own = roomslot(*here.wld, vnum, here.zonenumber); own >= 0 && room_in(*here.wld, own))
    found = {here.zone, own, vnum, room_in(*here.wld, own)};
  else
    found = world.room(vnum);
  if (!found) return {};
  wld_table& wld = world.openzone(found.zone);
  return {room_at(wld, found.slot), found.zone, &wld, world.zones[static_cast<std::size_t>(found.zone)].zonenumber,
          found.slot};
}

// True when the room has no exit that way; otherwise says so, naming the exit.
bool exitfree(const troom& room, int direction, bool here) {
  const tdirfield* exit = room.dirfield[direction].get();
  if (exit == nullptr) return true;
  const std::string where = exittarget_text(*exit);
  say(here ? "There is already an exit " + std::string(directionnames[direction]) + " (" + where + ")."
           : "Room " + std::to_string(room.vnum) + " already has an exit " + directionnames[direction] + " (" +
                 where + ").");
  return false;
}

// The current room and the direction the arguments begin with, for a building command whose
// arguments are complete; room is null after saying what is missing or wrong.
struct buildstart {
  troom* room = nullptr;
  int direction = -1;
};

buildstart startbuild(const tplace& here, std::string_view arguments, bool complete, const char* usage) {
  troom* room = room_at(*here.wld, here.char_in_room);
  if (room == nullptr) return {};
  if (!complete) {
    say(usage);
    return {};
  }
  const int direction = directionargument(arguments);
  if (direction < 0) return {};
  return {room, direction};
}

}  // namespace

int parsedirection(std::string_view text) {
  std::string_view rest;
  for (int direction = 0; direction < direction_count; ++direction)
    if (isabbrev(text, directionnames[direction], rest)) return direction;
  return -1;
}

int digcommand(const commandcall& c) {
  const tplace& here = c.session;
  const std::string_view arguments = c.arguments;
  wld_table& wld = *here.wld;
  const auto [room, direction] =
      startbuild(here, arguments, !arguments.empty(), "Dig which way? (dig <direction> [<number>])");
  if (room == nullptr || !exitfree(*room, direction, true) || !here.mayedit()) return 1;

  std::int32_t vnum;
  const std::string_view number = afterword(arguments);
  if (number.empty()) {
    const int slot = lowestfreeslot(wld, here.zonenumber);
    if (slot < 0) {
      say("Zone " + std::to_string(here.zonenumber) + " is full: it has no free room number.");
      return 1;
    }
    vnum = 100 * std::int32_t{here.zonenumber} + slot;
  } else {
    vnum = ownnumberargument(number, here);
    if (vnum < 0) return 1;
    if (room_in(wld, roomslot(wld, vnum, here.zonenumber))) {
      say("Room " + std::to_string(vnum) + " already exists.");
      return 1;
    }
  }

  const int slot = roomslot(wld, vnum, here.zonenumber);
  buildblankroom(wld, here.zonenumber, slot, vnum, *room);
  const int back = joinbothways(wld, here.zonenumber, here.char_in_room, direction, slot);
  say("New room " + std::to_string(vnum) + ": the exit " + directionnames[direction] + " leads there and its exit " +
      directionnames[back] + " leads back.");
  return 1;
}

int linkcommand(const commandcall& c) {
  const tplace& here = c.session;
  const std::string_view arguments = c.arguments;
  wld_table& wld = *here.wld;
  const auto [room, direction] = startbuild(here, arguments, !afterword(arguments).empty(),
                                            "Link which way, to what room? (link <direction> <number>)");
  if (room == nullptr) return 1;
  const int back = oppositedirection(direction);
  auto linked = [&](std::int32_t vnum) {
    say(std::string("Linked: ") + directionnames[direction] + " to room " + std::to_string(vnum) + ", and " +
        directionnames[back] + " from there back here.");
  };
  if (here.world != nullptr) {
    // Any room of the world: the exit back is made in its own zone's file.
    const std::string_view text = afterword(arguments);
    const std::optional<std::int32_t> number = wholenumber(firstword(text));
    if (!startswithdigit(text) || !number) {
      say("'" + std::string(firstword(text)) + "' is not a room number.");
      return 1;
    }
    const placedroom other = worldroomof(here, *number);
    if (other.room == nullptr) {
      say("Room " + std::to_string(*number) + " does not exist.");
      return 1;
    }
    if (!exitfree(*room, direction, true) || !exitfree(*other.room, back, other.room == room)) return 1;
    if (!here.mayeditall({here.zone, other.zone})) return 1;
    setexit(wld, here.zonenumber, here.char_in_room, direction, other.room->vnum);
    setexit(*other.wld, other.zonenumber, other.slot, back, room->vnum);
    linked(*number);
    return 1;
  }
  const std::int32_t vnum = ownnumberargument(afterword(arguments), here);
  if (vnum < 0) return 1;
  const int slot = roomslot(wld, vnum, here.zonenumber);
  troom* other = room_at(wld, slot);
  if (other == nullptr) {
    say("Room " + std::to_string(vnum) + " does not exist.");
    return 1;
  }
  if (!exitfree(*room, direction, true) || !exitfree(*other, back, other == room)) return 1;
  joinbothways(wld, here.zonenumber, here.char_in_room, direction, slot);
  linked(vnum);
  return 1;
}

int unlinkcommand(const commandcall& c) {
  const tplace& here = c.session;
  const std::string_view arguments = c.arguments;
  wld_table& wld = *here.wld;
  const auto [room, direction] = startbuild(here, arguments, !arguments.empty(), "Unlink which way? (unlink <direction>)");
  if (room == nullptr) return 1;
  if (!room->dirfield[direction]) {
    say(std::string("There is no exit ") + directionnames[direction] + ".");
    return 1;
  }
  const int back = oppositedirection(direction);
  auto removed = [&](const troom* other) {
    if (other != nullptr)
      say(std::string("The exit ") + directionnames[direction] + " is removed, and so is the exit " +
          directionnames[back] + " of room " + std::to_string(other->vnum) + " back here.");
    else
      say(std::string("The exit ") + directionnames[direction] + " is removed.");
  };
  if (here.world != nullptr) {
    // The room it leads to may be another zone's: its exit back goes from its own file.
    const worldroom target = here.world->exittarget(here.zone, here.char_in_room, direction);
    placedroom other;
    if (target) {
      wld_table& otherwld = here.world->openzone(target.zone);
      other = {room_at(otherwld, target.slot), target.zone, &otherwld,
               here.world->zones[static_cast<std::size_t>(target.zone)].zonenumber, target.slot};
    }
    const bool backtoo = other.room != nullptr && other.room != room && other.room->dirfield[back] &&
                         other.room->dirfield[back]->roomlinked == room->vnum;
    if (!here.mayedit() || (backtoo && !here.mayedit(other.zone))) return 1;
    room->dirfield[direction].reset();
    if (backtoo) other.room->dirfield[back].reset();
    removed(backtoo ? other.room : nullptr);
    return 1;
  }
  const int target = exittarget(wld, here.zonenumber, here.char_in_room, direction);
  room->dirfield[direction].reset();
  troom* other = room_at(wld, target);
  if (other && exittarget(wld, here.zonenumber, target, back) == here.char_in_room) {
    other->dirfield[back].reset();
    removed(other);
  } else {
    removed(nullptr);
  }
  return 1;
}

std::string incomingquestion(int count) {
  return count == 1 ? std::string("1 exit leads here. Remove it too [Y/n]? ")
                    : std::to_string(count) + " exits lead here. Remove them too [Y/n]? ";
}
