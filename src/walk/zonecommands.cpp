// rooms, find, links, zcheck and map: full-screen views of the zone, lent the console by the
// command screen's hand-over; Enter on a room there goes to it, as goto does.
#include <string>

#include "console/console.h"
#include "editor/handover.h"
#include "walk/buildcommands.h"
#include "walk/commands.h"
#include "walk/maps.h"
#include "walk/mudenv.h"
#include "walk/zonelists.h"
#include "world/zonelinks.h"

namespace {

void say(const std::string& text) { console::cputs("\r\n" + text); }

// Lends the console to view (which returns a slot or -1) through the hand-over and goes to
// the room in the slot it returns, as goto does.
template <typename View>
void lendandgo(const commandcall& c, View view) {
  int slot = -1;
  handover(c.env, [&] { slot = view(); });
  troom* room = room_at(*c.env.wld, slot);
  if (room == nullptr) return;
  c.env.char_in_room = c.descedit.char_in_room = c.roomedit.char_in_room = slot;
  room->look_at_item(c.env);
}

void showlist(const commandcall& c, const roomlist& list) {
  lendandgo(c, [&] { return runroomlist(list); });
}

std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

int roomscommand(const commandcall& c) {
  showlist(c, roomslist(*c.env.wld, c.env.zonenumber));
  return 1;
}

int findroomscommand(const commandcall& c) {
  const tmudenv& env = c.env;
  const std::string_view text = trimmed(c.arguments);
  if (text.empty()) {
    say("Find what? (find <text>)");
    return 1;
  }
  const roomlist list = findlist(*env.wld, env.zonenumber, text);
  if (list.rows.empty()) {
    say("No room of zone " + std::to_string(env.zonenumber) + " holds '" + std::string(text) + "'.");
    return 1;
  }
  showlist(c, list);
  return 1;
}

int linkscommand(const commandcall& c) {
  const tmudenv& env = c.env;
  if (!room_at(*env.wld, env.char_in_room)) return 1;
  const roomlist list = linkslist(*env.wld, env.zonenumber, env.char_in_room);
  if (list.rows.empty()) {
    say("No exit leads here, and none leads out of the zone.");
    return 1;
  }
  showlist(c, list);
  return 1;
}

int zcheckcommand(const commandcall& c) {
  const tmudenv& env = c.env;
  const roomlist list = zchecklist(*env.wld, env.zonenumber);
  if (list.rows.empty()) {
    say("No problems found in zone " + std::to_string(env.zonenumber) + ".");
    return 1;
  }
  showlist(c, list);
  return 1;
}

int mapcommand(const commandcall& c) {
  const tmudenv& env = c.env;
  if (!room_at(*env.wld, env.char_in_room)) return 1;
  lendandgo(c, [&] { return runmap(*env.wld, env.zonenumber, env.char_in_room); });
  return 1;
}
