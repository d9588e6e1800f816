// Where the builder stands in a world of zone files: entering another zone, going to a room
// anywhere, the numbers the current zone may take and whether a zone may be changed.
// Messages go to the current window at its cursor.
#include <algorithm>
#include <string>

#include "console/console.h"
#include "core/log.h"
#include "editor/editor.h"
#include "world/world.h"

tplace::tplace(tworld& w, int z, std::int32_t startroom)
    : wld(&w.openzone(z)),
      zonenumber(w.zones[static_cast<std::size_t>(z)].zonenumber),
      char_in_room(startroom),
      world(&w),
      zone(z) {}

void tplace::enter(int z, std::int32_t slot) {
  if (world == nullptr) return;
  // What reading the zone told goes to the log once, when the builder first comes into it,
  // under its file's name.
  tzone& entered = world->zones[static_cast<std::size_t>(z)];
  if (z != zone && !entered.messages.empty()) {
    quelmarlog(1, entered.filename + ":\n" + entered.messages);
    entered.messages.clear();
  }
  wld = &world->openzone(z);
  zonenumber = world->zones[static_cast<std::size_t>(z)].zonenumber;
  zone = z;
  char_in_room = slot;
}

bool tplace::go(std::int32_t vnum) {
  const int own = roomslot(*wld, vnum, zonenumber);
  if (own < 0 && world == nullptr) {
    // A zone alone reaches the whole of its table.
    const int slot = roomslot(vnum, zonenumber);
    if (slot < 0 || static_cast<std::size_t>(slot) >= wld->size() || !room_in(*wld, slot)) return false;
    char_in_room = slot;
    return true;
  }
  if (own >= 0 && room_in(*wld, own)) {
    char_in_room = own;
    return true;
  }
  if (world == nullptr) return false;
  const worldroom found = world->room(vnum);
  if (!found) return false;
  enter(found.zone, found.slot);
  return true;
}

std::string tplace::zonename() const {
  if (world == nullptr) return {};
  return "zone " + std::to_string(zonenumber) + " (" + world->zones[static_cast<std::size_t>(zone)].filename + ")";
}

int tplace::ownslot(std::int64_t vnum, std::string& why) const {
  const int slot = roomslot(*wld, vnum, zonenumber);
  if (slot >= 0) return slot;
  if (world != nullptr && vnum >= 0 && vnum <= maxroomnumber) {
    const int owner = world->owner(static_cast<std::int32_t>(vnum));
    if (owner >= 0 && owner != zone) {
      why = world->ownermessage(static_cast<std::int32_t>(vnum));
      return -1;
    }
  }
  why = "Room " + std::to_string(vnum) + " is outside zone " + std::to_string(zonenumber) + ".";
  return -1;
}

bool tplace::mayedit(int z) const {
  if (guard == nullptr || world == nullptr) return true;
  const std::string why = guard->claim(z < 0 ? zone : z);
  if (why.empty()) return true;
  console::cputs("\r\n" + why);
  return false;
}

bool tplace::mayeditall(const std::vector<int>& zones) const {
  return std::all_of(zones.begin(), zones.end(), [this](int z) { return mayedit(z); });
}
