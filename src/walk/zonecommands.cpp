// rooms, find, links, zcheck, map and zones: full-screen views of the zone or the world, lent
// the console by the command screen's hand-over; Enter on a room there goes to it, as goto
// does, into its zone when it is another zone's.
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
#include "world/world.h"
#include "world/zonelinks.h"

namespace {

void say(const std::string& text) { console::cputs("\r\n" + text); }

// Lends the console to view (which returns the room chosen, a slot -1 for none) through the
// hand-over and goes to the room it chose, as goto does: into its zone, which becomes the
// current one, when it is another zone's.
template <typename View>
void lendandgo(const commandcall& c, View view) {
  listchoice chosen;
  handover(c.env, [&] { chosen = view(); });
  tsession& session = c.session;
  if (chosen.slot < 0) return;
  const int before = session.zone;
  if (chosen.zone >= 0 && chosen.zone != session.zone && session.world != nullptr) {
    session.enter(chosen.zone, chosen.slot);
    saywhichzone(session, before, c.env);
  }
  troom* room = room_at(*session.wld, chosen.slot);
  if (room == nullptr) return;
  session.char_in_room = chosen.slot;
  look_at_item(*room, c.env, &session);
}

void showlist(const commandcall& c, const roomlist& list) {
  lendandgo(c, [&] { return chooseinlist(list); });
}

std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

int roomscommand(const commandcall& c) {
  const tplace& here = c.session;
  showlist(c, here.world != nullptr ? roomslist(*here.world, here.zone) : roomslist(*here.wld, here.zonenumber));
  return 1;
}

int findroomscommand(const commandcall& c) {
  const tplace& here = c.session;
  const std::string_view text = trimmed(c.arguments);
  if (text.empty()) {
    say("Find what? (find <text>)");
    return 1;
  }
  // In a world, every zone's rooms.
  const roomlist list =
      here.world != nullptr ? findlist(*here.world, here.zone, text) : findlist(*here.wld, here.zonenumber, text);
  if (list.count == 0) {
    say((here.world != nullptr ? std::string("No room of the world") : "No room of zone " + std::to_string(here.zonenumber)) +
        " holds '" + std::string(text) + "'.");
    return 1;
  }
  showlist(c, list);
  return 1;
}

int linkscommand(const commandcall& c) {
  const tplace& here = c.session;
  if (!room_in(*here.wld, here.char_in_room)) return 1;
  const roomlist list = here.world != nullptr ? linkslist(*here.world, here.zone, here.char_in_room)
                                              : linkslist(*here.wld, here.zonenumber, here.char_in_room);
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
  if (here.world != nullptr)
    lendandgo(c, [&] { return runmap(*here.world, here.zone, here.char_in_room); });
  else
    lendandgo(c, [&] { return listchoice{-1, runmap(*here.wld, here.zonenumber, here.char_in_room)}; });
  return 1;
}

int zonescommand(const commandcall& c) {
  const tplace& here = c.session;
  if (here.world == nullptr) {
    say("Zone " + std::to_string(here.zonenumber) + " is read alone: there are no other zones.");
    return 1;
  }
  showlist(c, zoneslist(*here.world, here.zone));
  return 1;
}
