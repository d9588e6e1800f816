// The layout of the zone map: rooms placed on a grid by a breadth-first walk over their north,
// east, south and west exits from one room (north is y - 1, east is x + 1; the first room
// stands at 0, 0). A room goes where the first exit that reaches it says, if that cell is
// free; exits that disagree with the grid are kept as misfits. Rooms are world-table slots.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "world/room.h"

struct mappoint {
  int x = 0, y = 0;
  auto operator<=>(const mappoint&) const = default;
};

// An exit the grid cannot draw: it leads to a room that is not in the next cell that way.
struct mapmisfit {
  int slot;       // the room the exit belongs to
  int direction;  // 0-3
  int target;     // the room it leads to
  bool operator==(const mapmisfit&) const = default;
};

struct maplayout {
  std::vector<std::optional<mappoint>> where;  // by slot, one for each slot of the table; empty: not on the grid
  std::map<mappoint, int> at;                              // the slot in a cell
  std::vector<mapmisfit> misfits;                          // in the order the walk met them

  // The slot in a cell, or -1.
  int occupant(mappoint p) const;
};

// Grid steps of the four flat directions.
inline constexpr std::array<mappoint, 4> mapstep = {mappoint{0, -1}, mappoint{1, 0}, mappoint{0, 1},
                                                   mappoint{-1, 0}};

maplayout layoutmap(wld_table& wld, std::int16_t zone, int startslot);
