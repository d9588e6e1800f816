// The zone map (the command map): the rooms around the current room on a grid of the box's
// left part, the current room's number and name, the exits that do not fit the grid and a
// legend in the right part. Screen rows 1-23; positions are 1-based absolute screen columns
// and rows.
#pragma once

#include <cstdint>
#include <string>

#include "walk/maplayout.h"
#include "walk/roomlist.h"
#include "world/room.h"

class tworld;

namespace maplayoutscreen {
inline constexpr int splitcol = 60;           // the box's inner line
inline constexpr int cellcols = 9, cellrows = 10;  // grid cells in view
inline constexpr int panelcol = 61, panelwidth = 19;

// Where the label of the grid cell in view column vx, row vy begins.
inline constexpr int labelcol(int vx) { return 4 + 6 * vx; }
inline constexpr int labelrow(int vy) { return 3 + 2 * vy; }
}  // namespace maplayoutscreen

// What the map shows: the layout, the room the walk stands in, the grid cell at the view's
// top left, and a message about the last key.
struct mapview {
  maplayout layout;
  int current = -1;
  mappoint origin;
  std::string message;
  std::size_t offgridfirst = 0;  // the first exit of the off-grid list shown (Tab pages on)
};

// A view of the zone laid out from the room in slot, that room in the middle.
mapview startmap(wld_table& wld, std::int16_t zone, int slot);

// One key of the map: the arrows walk north, east, south and west, PgUp and PgDn up and down,
// along exits to rooms of the zone; Tab shows the next page of the exits off the grid, after
// the last the first again. Returns false for a key that ends the map (Enter, Esc).
bool mapkey(wld_table& wld, std::int16_t zone, mapview& view, std::uint16_t key);

// In a world (zone worldzone of world), the marks of exits say what they lead to as the world
// knows it: "+" for a room of another zone, "!" for a number no zone has a room of.
void drawmap(wld_table& wld, std::int16_t zone, const mapview& view, tworld* world = nullptr, int worldzone = -1);

// Runs the map from the room in startslot; returns the slot of the room reached when Enter
// ends it, -1 for Esc. The caller lends it the console and gets its screen back afterwards.
int runmap(wld_table& wld, std::int16_t zone, int startslot);

// The map in a world: the map of one zone at a time (zone of the world, its table and
// number), and an arrow that walks through an exit into a room of another zone goes on in
// that zone's map, that room in the middle (the zone is opened).
struct worldmap {
  tworld* world;
  int zone;
  wld_table* wld;
  std::int16_t number;
  mapview view;
};
worldmap startmap(tworld& world, int zone, int slot);
bool mapkey(worldmap& map, std::uint16_t key);
// Runs the map from the room in startslot of zone zone of the world; returns the room
// reached when Enter ends it, with its zone, nothing (slot -1) for Esc.
listchoice runmap(tworld& world, int zone, int startslot);
