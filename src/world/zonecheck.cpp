// The check of a zone's exits, shared by the zcheck command and quelmar --check. Slots are
// world-table indexes (vnum - 100 * zone).
#include "world/zonecheck.h"

#include <array>
#include <deque>

#include "world/zonelinks.h"

namespace {

// An empty string counts as blank too, since find_first_not_of then returns npos; a tab does not.
bool blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// reached[slot] is true for every room an exit path leads to from startslot.
std::array<bool, worldsize> reachable(wld_table& wld, std::int16_t zone, int startslot) {
  std::array<bool, worldsize> reached{};
  // All false here also means "no start room", so checkzonelinks tests for that room itself before
  // it trusts the array.
  if (!room_in(wld, startslot)) return reached;
  std::deque<int> queue{startslot};
  reached[static_cast<std::size_t>(startslot)] = true;
  while (!queue.empty()) {
    const int slot = queue.front();
    queue.pop_front();
    for (int direction = 0; direction < direction_count; ++direction) {
      const int target = exittarget(wld, zone, slot, direction);
      // The sign test has to come first: a negative target cast to std::size_t would index far
      // outside the array.
      if (target < 0 || reached[static_cast<std::size_t>(target)]) continue;
      // Marked when queued, not when taken out, so a slot enters the queue at most once and loops
      // such as 0 to 1 and back to 0 come to an end.
      reached[static_cast<std::size_t>(target)] = true;
      queue.push_back(target);
    }
  }
  return reached;
}

}  // namespace

std::vector<zoneproblem> checkzonelinks(wld_table& wld, std::int16_t zone, int startslot) {
  std::vector<zoneproblem> problems;
  const bool anystart = room_in(wld, startslot) != nullptr;
  const std::array<bool, worldsize> reached = reachable(wld, zone, startslot);
  for (int slot = 0; slot < worldsize; ++slot) {
    troom* room = room_in(wld, slot);
    if (room == nullptr) continue;
    for (int direction = 0; direction < direction_count; ++direction) {
      const exitkind kind = classifyexit(wld, zone, slot, direction);
      // The exit is dereferenced below without a null test, which relies on classifyexit giving
      // these two kinds only where the room has one.
      if (kind == exitkind::missing || kind == exitkind::oneway)
        problems.push_back({kind == exitkind::missing ? zoneproblem::missing : zoneproblem::oneway, room->vnum,
                            direction, room->dirfield[direction]->roomlinked});
    }
    // A second pass keeps the promised order: in a single loop, a door without keywords at
    // direction 0 would come before a missing exit at direction 2. One exit can be listed in both
    // passes.
    for (int direction = 0; direction < direction_count; ++direction) {
      const tdirfield* exit = room->dirfield[direction].get();
      if (exit && exit->doorflag > 0 && blank(exit->keywordlist))
        problems.push_back({zoneproblem::nokeywords, room->vnum, direction, 0});
    }
    // The start slot is turned back into a room number: zone 30 and slot 1 give 3001.
    if (anystart && !reached[static_cast<std::size_t>(slot)])
      problems.push_back({zoneproblem::unreachable, room->vnum, -1, 100 * std::int32_t{zone} + startslot});
  }
  return problems;
}

std::string describeproblem(const zoneproblem& problem) {
  // Unreachable problems carry direction -1, which must not index directionnames.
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
  std::string report;
  // The start matters because exits are followed forwards only: if the lowest room has no way out,
  // every other room is listed, even those leading to it.
  for (const zoneproblem& problem : checkzonelinks(wld, zone, lowestroomslot(wld)))
    report += "Room " + std::to_string(problem.vnum) + ": " + describeproblem(problem) + ".\n";
  return report;
}
