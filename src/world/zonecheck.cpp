// The check of a zone's exits, shared by the zcheck command and quelmar --check. Slots are
// world-table indexes (vnum - 100 * zone).
#include "world/zonecheck.h"

#include <algorithm>
#include <array>
#include <deque>
#include <vector>

#include "world/world.h"
#include "world/zonelinks.h"

namespace {

// True for an empty string as well as one of spaces alone, since both give npos. A tab or any
// other character makes the text count as not blank.
bool blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// What the check reads of a zone: its rooms' slots in order (rooms), each one's exit targets
// (exits: -1 a window, roomsummary::noexit none) and the directions whose door has no
// keywords (doors: a bit each), what its exits are (classify) and the slot of its own zone
// an exit leads to (target: -1 for none).
template <typename Exits, typename Doors, typename Classify, typename Target>
std::vector<zoneproblem> checklinks(const std::vector<int>& rooms, std::size_t slots, std::int32_t base, int startslot,
                                    Exits exits, Doors doors, Classify classify, Target target) {
  std::vector<zoneproblem> problems;
  // reached[slot] is true for every room an exit path of the zone leads to from startslot.
  std::vector<bool> reached(slots);
  // The binary search needs rooms in ascending slot order. A startslot that holds no room, -1
  // included, leaves anystart false: nothing is walked and no room is reported unreachable, and
  // startslot never becomes an index into reached.
  const bool anystart = std::binary_search(rooms.begin(), rooms.end(), startslot);
  if (anystart) {
    std::deque<int> queue{startslot};
    reached[static_cast<std::size_t>(startslot)] = true;
    // Walks the zone breadth first. A slot is marked when it is queued, not when it is taken out,
    // so each enters the queue at most once and loops of exits come to an end.
    while (!queue.empty()) {
      const int slot = queue.front();
      queue.pop_front();
      for (int direction = 0; direction < direction_count; ++direction) {
        const int to = target(slot, direction);
        // The sign is tested first because -1 must not index reached. Any other target has to be
        // below slots.
        if (to < 0 || reached[static_cast<std::size_t>(to)]) continue;
        reached[static_cast<std::size_t>(to)] = true;
        queue.push_back(to);
      }
    }
  }
  // Problems come out room by room: first the exits by direction, then the doors, then
  // reachability. The report lines keep this order.
  for (const int slot : rooms) {
    const std::int32_t vnum = base + slot;
    const std::array<std::int32_t, direction_count> targets = exits(slot);
    for (int direction = 0; direction < direction_count; ++direction) {
      // Only missing and oneway are problems; an exit of any other kind, such as one to another
      // zone, passes without a line.
      const exitkind kind = classify(slot, direction);
      if (kind == exitkind::missing || kind == exitkind::oneway)
        problems.push_back({kind == exitkind::missing ? zoneproblem::missing : zoneproblem::oneway, vnum, direction,
                            targets[static_cast<std::size_t>(direction)]});
    }
    // One bit for each direction: a value of 5 (bits 0 and 2) reports the doors north and east.
    const std::uint8_t nokeywords = doors(slot);
    for (int direction = 0; direction < direction_count; ++direction)
      if (nokeywords & (1u << direction)) problems.push_back({zoneproblem::nokeywords, vnum, direction, 0});
    // The start room was marked before the walk, so it is never reported itself. Here direction is
    // -1, as no single exit is at fault, and other carries the start room's number: base 3000 and
    // startslot 1 give 3001.
    if (anystart && !reached[static_cast<std::size_t>(slot)])
      problems.push_back({zoneproblem::unreachable, vnum, -1, base + startslot});
  }
  return problems;
}

std::string problemlines(const std::vector<zoneproblem>& problems) {
  std::string report;
  for (const zoneproblem& problem : problems)
    report += "Room " + std::to_string(problem.vnum) + ": " + describeproblem(problem) + ".\n";
  return report;
}

}  // namespace

// Sets bit d for direction d, so doors without keywords to the north and up give 1 + 16 = 17. An
// exit whose doorflag is 0 or less is no door and sets nothing.
std::uint8_t doorswithoutkeywords(const troom& room) {
  std::uint8_t doors = 0;
  for (int direction = 0; direction < direction_count; ++direction) {
    const tdirfield* exit = room.dirfield[static_cast<std::size_t>(direction)].get();
    if (exit && exit->doorflag > 0 && blank(exit->keywordlist)) doors |= static_cast<std::uint8_t>(1u << direction);
  }
  return doors;
}

std::vector<zoneproblem> checkzonelinks(wld_table& wld, std::int16_t zone, int startslot) {
  std::vector<int> rooms;
  // Counting slots upward gives the ascending order checklinks searches by, and keeping only slots
  // with a room lets the callbacks below use room_in's result without a null test.
  for (int slot = 0; slot < static_cast<int>(wld.size()); ++slot)
    if (room_in(wld, slot)) rooms.push_back(slot);
  return checklinks(
      rooms, wld.size(), 100 * std::int32_t{zone}, startslot,
      [&](int slot) {
        // A direction without an exit record becomes noexit (-2), which stays distinct from the -1
        // of a window.
        std::array<std::int32_t, direction_count> targets{};
        const troom* room = room_in(wld, slot);
        for (int d = 0; d < direction_count; ++d)
          targets[static_cast<std::size_t>(d)] = room->dirfield[static_cast<std::size_t>(d)]
                                                     ? room->dirfield[static_cast<std::size_t>(d)]->roomlinked
                                                     : roomsummary::noexit;
        return targets;
      },
      [&](int slot) { return doorswithoutkeywords(*room_in(wld, slot)); },
      [&](int slot, int direction) { return classifyexit(wld, zone, slot, direction); },
      [&](int slot, int direction) { return exittarget(wld, zone, slot, direction); });
}

// Takes the zone's index in world.zones, not its zone number, and works on open and unopened zones
// alike through the world's lookups. The zone must have been read, since base() is computed from
// its zone number.
std::vector<zoneproblem> checkzonelinks(tworld& world, int zone, int startslot) {
  const tzone& here = world.zones[static_cast<std::size_t>(zone)];
  return checklinks(
      world.roomslots(zone), here.slots, here.base(), startslot,
      [&](int slot) { return *world.exitsof(zone, slot); },
      [&](int slot) { return world.doorswithoutkeywords(zone, slot); },
      [&](int slot, int direction) { return world.classifyexit(zone, slot, direction); },
      [&](int slot, int direction) {
        // An exit into another zone gives -1, so the walk stays inside this zone: a room reached
        // only by way of another zone is still reported unreachable.
        const worldroom to = world.exittarget(zone, slot, direction);
        return to.zone == zone ? to.slot : -1;
      });
}

std::string describeproblem(const zoneproblem& problem) {
  // The range test keeps the -1 of an unreachable problem from indexing directionnames.
  const std::string direction =
      problem.direction >= 0 && problem.direction < direction_count ? directionnames[problem.direction] : "";
  const std::string other = std::to_string(problem.other);
  switch (problem.what) {
    case zoneproblem::missing:
      return "exit " + direction + " leads to " + other + ", which does not exist";
    case zoneproblem::oneway:
      return "exit " + direction + " to " + other + " is one-way";
    case zoneproblem::unreachable:
      return "no exit reaches it from room " + other;
    case zoneproblem::nokeywords:
      return "the door " + direction + " has no keywords";
  }
  return {};
}

std::string zonecheckreport(wld_table& wld, std::int16_t zone) {
  return problemlines(checkzonelinks(wld, zone, lowestroomslot(wld)));
}

std::string worldzonereport(tworld& world, int zone) {
  const tzone& here = world.zones[static_cast<std::size_t>(zone)];
  // A zone that failed to read, or has no zone number, gives an empty report, the same as a zone
  // with no problems.
  if (!here.read()) return {};
  std::string report;
  const std::vector<int> slots = world.roomslots(zone);
  for (const int slot : slots) {
    const std::int32_t vnum = here.base() + slot;
    // Numbers outside the zone's are fatal when its .zon file gives them; without one they
    // are where the next zone's begin.
    if (!here.owns(vnum))
      report += "Room " + std::to_string(vnum) + " is outside zone " + std::to_string(here.number()) + "'s numbers (" +
                std::to_string(here.bottom) + "-" + std::to_string(here.top) + ").\n";
    // The lookup returns this zone's own room too, hence the test on the zone. A number used in
    // two files is told in the report of each zone, naming the other's file.
    for (const worldroom& other : world.rooms(vnum))
      if (other.zone != zone)
        report += "Room " + std::to_string(vnum) + " is in " +
                  world.zones[static_cast<std::size_t>(other.zone)].filename + " as well.\n";
  }
  // The slots are in order, so the walk starts from the lowest room; a zone without rooms passes
  // -1, which turns the walk off.
  return report + problemlines(checkzonelinks(world, zone, slots.empty() ? -1 : slots.front()));
}
