// Exits between the rooms of one zone: what each leads to, which lead into a room, and the
// edits that keep them whole. Slots are world-table indexes (vnum - 100 * zone).
#include "world/zonelinks.h"

#include <memory>
#include <string>

namespace {

// Walks and edits the exit records held by the rooms of a world table. An exit stores its target
// as a room number, with -1 for nowhere, and the searches turn that number into a slot through
// roomslot before comparing. Edits that point an exit elsewhere write roomlinked and rroomlinked
// together, so the number and the slot derived from it stay in step.
std::int32_t zonebase(std::int16_t zone) { return 100 * static_cast<std::int32_t>(zone); }

// An empty slot, a direction out of range and a direction without an exit all give null, so
// callers need one check. The room keeps ownership of the record.
tdirfield* exitof(wld_table& wld, int slot, int direction) {
  troom* room = room_in(wld, slot);
  if (room == nullptr || direction < 0 || direction >= direction_count) return nullptr;
  return room->dirfield[direction].get();
}

// Calls f(slot, direction, exit record) for every exit of the zone.
template <typename F>
void foreachexit(wld_table& wld, F f) {
  // Slots ascend, then directions, which gives exitsinto its order. f gets the owning pointer by
  // reference and must not replace the room being walked.
  for (int slot = 0; slot < static_cast<int>(wld.size()); ++slot) {
    troom* room = room_in(wld, slot);
    if (room == nullptr) continue;
    for (int direction = 0; direction < direction_count; ++direction)
      if (room->dirfield[direction]) f(slot, direction, room->dirfield[direction]);
  }
}

}  // namespace

int oppositedirection(int direction) {
  // Indexed by direction: 0 (north) gives 2 (south), 4 (up) gives 5 (down). Applying it twice
  // gives the first direction again.
  static constexpr std::array<int, direction_count> opposite = {2, 3, 0, 1, 5, 4};
  return direction >= 0 && direction < direction_count ? opposite[direction] : -1;
}

int exittarget(wld_table& wld, std::int16_t zone, int slot, int direction) {
  const tdirfield* exit = exitof(wld, slot, direction);
  if (exit == nullptr || exit->roomlinked == -1) return -1;
  const int target = roomslot(exit->roomlinked, zone);
  return room_in(wld, target) ? target : -1;
}

bool leadsto(wld_table& wld, std::int16_t zone, int slot, int target) {
  troom* room = room_in(wld, slot);
  if (room == nullptr) return false;
  for (const auto& exit : room->dirfield)
    if (exit && exit->roomlinked != -1 && roomslot(exit->roomlinked, zone) == target) return true;
  return false;
}

exitkind classifyexit(wld_table& wld, std::int16_t zone, int slot, int direction) {
  const tdirfield* exit = exitof(wld, slot, direction);
  if (exit == nullptr) return exitkind::none;
  if (exit->roomlinked == -1) return exitkind::window;
  const int target = roomslot(exit->roomlinked, zone);
  if (target < 0) return exitkind::otherzone;
  if (!room_in(wld, target)) return exitkind::missing;
  // Any direction back counts, not just the opposite one: 3005 north to 3010 and 3010 west to 3005
  // is twoway. An exit to its own room is twoway too.
  return leadsto(wld, zone, target, slot) ? exitkind::twoway : exitkind::oneway;
}

std::vector<exitref> exitsinto(wld_table& wld, std::int16_t zone, int slot) {
  std::vector<exitref> found;
  foreachexit(wld, [&](int from, int direction, std::unique_ptr<tdirfield>& exit) {
    if (from != slot && exit->roomlinked != -1 && roomslot(exit->roomlinked, zone) == slot)
      found.push_back({from, direction});
  });
  return found;
}

int removeexitsinto(wld_table& wld, std::int16_t zone, int slot) {
  const std::vector<exitref> found = exitsinto(wld, zone, slot);
  // The list holds only rooms that exist, and nothing changes between the search and this loop, so
  // room_in needs no null check.
  for (const exitref& e : found) room_in(wld, e.slot)->dirfield[e.direction].reset();
  return static_cast<int>(found.size());
}

int retargetexits(wld_table& wld, std::int16_t zone, std::int32_t oldvnum, std::int32_t newvnum) {
  // -1 marks exits that lead nowhere; without this check they would all be pointed at newvnum.
  if (oldvnum == -1 || oldvnum == newvnum) return 0;
  int moved = 0;
  foreachexit(wld, [&](int, int, std::unique_ptr<tdirfield>& exit) {
    if (exit->roomlinked != oldvnum) return;
    exit->roomlinked = newvnum;
    exit->rroomlinked = linkslot(newvnum, zone);
    ++moved;
  });
  return moved;
}

void setexit(wld_table& wld, std::int16_t zone, int slot, int direction, std::int32_t target) {
  troom* room = room_in(wld, slot);
  if (room == nullptr || direction < 0 || direction >= direction_count) return;
  auto& exit = room->dirfield[direction];
  if (!exit) exit = std::make_unique<tdirfield>();
  exit->roomlinked = target;
  exit->rroomlinked = linkslot(target, zone);
}

int lowestfreeslot(wld_table& wld, std::int16_t zone) {
  // A slot must be empty and its number the zone's own: in zone 655, slot 35 would be 65535, past
  // the last room number, and is passed over. The table is not grown.
  for (int slot = 0; slot < static_cast<int>(wld.size()); ++slot)
    if (!wld[static_cast<std::size_t>(slot)] && roomslot(wld, zonebase(zone) + slot, zone) == slot) return slot;
  return -1;
}

int lowestroomslot(wld_table& wld) {
  for (int slot = 0; slot < static_cast<int>(wld.size()); ++slot)
    if (room_in(wld, slot)) return slot;
  return -1;
}

int highestroomslot(wld_table& wld) {
  // With an empty table the loop starts at -1 and ends at once.
  for (int slot = static_cast<int>(wld.size()) - 1; slot >= 0; --slot)
    if (room_in(wld, slot)) return slot;
  return -1;
}

int joinbothways(wld_table& wld, std::int16_t zone, int slot, int direction, int target) {
  const int back = oppositedirection(direction);
  // Both slots must hold rooms, since their numbers are read unchecked. Exits already in these two
  // directions are redirected and keep their doors.
  setexit(wld, zone, slot, direction, room_in(wld, target)->vnum);
  setexit(wld, zone, target, back, room_in(wld, slot)->vnum);
  return back;
}

troom& buildblankroom(wld_table& wld, std::int16_t zone, int slot, std::int32_t vnum, const troom& beside) {
  auto fresh = std::make_unique<troom>(vnum, zone, &wld);
  fresh->roomname = "An unfinished room";
  fresh->roomdescription_colors = std::string();
  fresh->sectortype = beside.sectortype;
  fresh->roombitv = beside.roombitv;
  fresh->morebitv = beside.morebitv;
  fresh->forms = beside.forms;  // written the way its file writes rooms
  // Moving the pointer into the table leaves the room where it is in memory, so this reference
  // holds until the slot is emptied or refilled.
  troom& built = *fresh;
  wld[static_cast<std::size_t>(slot)] = std::move(fresh);
  return built;
}

troom& buildcopyroom(wld_table& wld, int slot, std::int32_t vnum, const troom& templateroom) {
  auto copy = std::make_unique<troom>(templateroom);
  copy->vnum = vnum;
  // Cleared before the copy enters the table, so exitsinto never finds the template's exits twice.
  for (auto& exit : copy->dirfield) exit.reset();
  troom& built = *copy;
  wld[static_cast<std::size_t>(slot)] = std::move(copy);
  return built;
}
