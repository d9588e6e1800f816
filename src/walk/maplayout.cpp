// The breadth-first placement of the zone map's rooms on a grid (x to the east, y to the
// south, the start room at 0, 0).
#include "walk/maplayout.h"

#include <deque>

#include "world/zonelinks.h"

int maplayout::occupant(mappoint p) const {
  auto it = at.find(p);
  return it == at.end() ? -1 : it->second;
}

maplayout layoutmap(wld_table& wld, std::int16_t zone, int startslot) {
  maplayout layout;
  // Sized before the start slot is checked, so a bad start still gives one empty entry per slot.
  layout.where.resize(wld.size());
  if (!room_in(wld, startslot)) return layout;
  auto place = [&](int slot, mappoint p) {
    layout.where[static_cast<std::size_t>(slot)] = p;
    layout.at[p] = slot;
  };
  place(startslot, {0, 0});
  std::deque<int> queue{startslot};
  while (!queue.empty()) {
    const int slot = queue.front();
    queue.pop_front();
    // A slot is queued only after place has filled its entry, so the optional holds a value here.
    const mappoint here = *layout.where[static_cast<std::size_t>(slot)];
    for (int direction = 0; direction < 4; ++direction) {
      const int target = exittarget(wld, zone, slot, direction);
      if (target < 0) continue;
      const mappoint there{here.x + mapstep[direction].x, here.y + mapstep[direction].y};
      const auto& placed = layout.where[static_cast<std::size_t>(target)];
      if (placed) {
        // A room keeps its first cell: an east exit from 0, 0 back to its own room wants 1, 0 and
        // becomes a misfit.
        if (*placed != there) layout.misfits.push_back({slot, direction, target});
      } else if (layout.occupant(there) < 0) {
        place(target, there);
        queue.push_back(target);
      } else {
        // The target stays unplaced and unqueued; a later exit may still place it, but this misfit
        // remains.
        layout.misfits.push_back({slot, direction, target});
      }
    }
  }
  return layout;
}
