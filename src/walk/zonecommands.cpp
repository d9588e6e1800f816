// rooms, find, links, zcheck and map: full-screen views of the zone, lent the console by the
// command screen's hand-over; Enter on a room there goes to it, as goto does.
#include <string>

#include "console/console.h"
#include "walk/buildcommands.h"
#include "walk/maps.h"
#include "walk/mudenv.h"
#include "walk/zonelists.h"
#include "world/zonelinks.h"

namespace {

void say(const std::string& text) { console::cputs("\r\n" + text); }

// Lends the console to view (which returns a slot or -1) and goes to the slot it returns.
template <typename View>
void lendandgo(tmudenv& env, teditor& descedit, teditor& roomedit, View view) {
  env.savepos();
  env.savescr();
  const int slot = view();
  env.loadscr();
  env.activate();
  troom* room = room_at(*env.wld, slot);
  if (room == nullptr) return;
  env.char_in_room = descedit.char_in_room = roomedit.char_in_room = slot;
  room->look_at_item(env);
}

void showlist(tmudenv& env, teditor& descedit, teditor& roomedit, const roomlist& list) {
  lendandgo(env, descedit, roomedit, [&] { return runroomlist(list); });
}

std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

int roomscommand(tmudenv& env, std::string_view, teditor& descedit, teditor& roomedit) {
  showlist(env, descedit, roomedit, roomslist(*env.wld, env.zonenumber));
  return 1;
}

int findroomscommand(tmudenv& env, std::string_view arguments, teditor& descedit, teditor& roomedit) {
  const std::string_view text = trimmed(arguments);
  if (text.empty()) {
    say("Find what? (find <text>)");
    return 1;
  }
  const roomlist list = findlist(*env.wld, env.zonenumber, text);
  if (list.rows.empty()) {
    say("No room of zone " + std::to_string(env.zonenumber) + " holds '" + std::string(text) + "'.");
    return 1;
  }
  showlist(env, descedit, roomedit, list);
  return 1;
}

int linkscommand(tmudenv& env, std::string_view, teditor& descedit, teditor& roomedit) {
  if (!room_at(*env.wld, env.char_in_room)) return 1;
  const roomlist list = linkslist(*env.wld, env.zonenumber, env.char_in_room);
  if (list.rows.empty()) {
    say("No exit leads here, and none leads out of the zone.");
    return 1;
  }
  showlist(env, descedit, roomedit, list);
  return 1;
}

int zcheckcommand(tmudenv& env, std::string_view, teditor& descedit, teditor& roomedit) {
  const roomlist list = zchecklist(*env.wld, env.zonenumber);
  if (list.rows.empty()) {
    say("No problems found in zone " + std::to_string(env.zonenumber) + ".");
    return 1;
  }
  showlist(env, descedit, roomedit, list);
  return 1;
}

int mapcommand(tmudenv& env, std::string_view, teditor& descedit, teditor& roomedit) {
  if (!room_at(*env.wld, env.char_in_room)) return 1;
  lendandgo(env, descedit, roomedit, [&] { return runmap(*env.wld, env.zonenumber, env.char_in_room); });
  return 1;
}
