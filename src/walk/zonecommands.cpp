// rooms, find, links, zcheck and map: full-screen views of the zone, lent the console by the
// command screen's hand-over; Enter on a room there goes to it, as goto does.
#include <string>

#include "console/console.h"
#include "editor/handover.h"
#include "walk/buildcommands.h"
#include "walk/commands.h"
#include "walk/display.h"
#include "walk/maps.h"
#include "walk/mudenv.h"
#include "walk/session.h"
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
  troom* room = room_at(*c.session.wld, slot);
  if (room == nullptr) return;
  c.session.char_in_room = slot;
  look_at_item(*room, c.env, &c.session);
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
  showlist(c, roomslist(*c.session.wld, c.session.zonenumber));
  return 1;
}

int findroomscommand(const commandcall& c) {
  const tplace& here = c.session;
  const std::string_view text = trimmed(c.arguments);
  if (text.empty()) {
    say("Find what? (find <text>)");
    return 1;
  }
  const roomlist list = findlist(*here.wld, here.zonenumber, text);
  if (list.count == 0) {
    say("No room of zone " + std::to_string(here.zonenumber) + " holds '" + std::string(text) + "'.");
    return 1;
  }
  showlist(c, list);
  return 1;
}

int linkscommand(const commandcall& c) {
  const tplace& here = c.session;
  if (!room_in(*here.wld, here.char_in_room)) return 1;
  const roomlist list = linkslist(*here.wld, here.zonenumber, here.char_in_room);
  if (list.count == 0) {
    say("No exit leads here, and none leads out of the zone.");
    return 1;
  }
  showlist(c, list);
  return 1;
}

int zcheckcommand(const commandcall& c) {
  const tplace& here = c.session;
  const roomlist list = zchecklist(*here.wld, here.zonenumber, here.world, here.zone);
  if (list.count == 0) {
    say("No problems found in zone " + std::to_string(here.zonenumber) + ".");
    return 1;
  }
  showlist(c, list);
  return 1;
}

int mapcommand(const commandcall& c) {
  const tplace& here = c.session;
  if (!room_in(*here.wld, here.char_in_room)) return 1;
  lendandgo(c, [&] { return runmap(*here.wld, here.zonenumber, here.char_in_room); });
  return 1;
}
