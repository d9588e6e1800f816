// How the rooms of one zone are joined by their exits: what an exit leads to, which exits
// lead into a room, and the edits that keep exits whole when rooms are built, deleted or
// renumbered. Rooms are named by their world-table slot (vnum - 100 * zone), exits by their
// room's slot and direction (0 north, 1 east, 2 south, 3 west, 4 up, 5 down).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "world/room.h"

// Direction names, indexed by direction number.
inline constexpr std::array<const char*, direction_count> directionnames = {"north", "east", "south",
                                                                            "west",  "up",   "down"};

// The direction that leads back: north and south, east and west, up and down.
int oppositedirection(int direction);

// What one exit leads to.
enum class exitkind {
  none,       // no exit record in that direction
  window,     // leads nowhere (target -1)
  otherzone,  // a room number outside this zone
  missing,    // a room number of this zone that no room has
  oneway,     // a room of this zone that has no exit back to this room
  twoway,     // a room of this zone with an exit back to this room
};

exitkind classifyexit(wld_table& wld, std::int16_t zone, int slot, int direction);

// The target slot of an exit that leads to a room of this zone, or -1.
int exittarget(wld_table& wld, std::int16_t zone, int slot, int direction);

// True when the room in slot has an exit of any direction to the room in target.
bool leadsto(wld_table& wld, std::int16_t zone, int slot, int target);

// An exit, by its room's slot and its direction.
struct exitref {
  int slot;
  int direction;
  bool operator==(const exitref&) const = default;
};

// The exits of other rooms that lead to the room in slot, in slot and direction order.
std::vector<exitref> exitsinto(wld_table& wld, std::int16_t zone, int slot);

// Deletes the exits of other rooms that lead to the room in slot; returns how many.
int removeexitsinto(wld_table& wld, std::int16_t zone, int slot);

// Points every exit of the zone that led to room oldvnum at newvnum (the renumbered room's
// own exits to itself included); returns how many.
int retargetexits(wld_table& wld, std::int16_t zone, std::int32_t oldvnum, std::int32_t newvnum);

// Makes the exit of the room in slot in direction lead to target (a room number); the exit
// record is created when there is none. Its description, door and key are kept.
void setexit(wld_table& wld, std::int16_t zone, int slot, int direction, std::int32_t target);

// The lowest empty slot whose number is a room number the zone owns, or -1 when there is none
// (the zone holds a room of every number it owns: its 200, the 100 its .zon file gives, or as
// many as its numbers up to 65534 allow).
int lowestfreeslot(wld_table& wld, std::int16_t zone);

// The lowest slot that holds a room, or -1 when the zone is empty.
int lowestroomslot(wld_table& wld);
// The highest slot that holds a room, or -1 when the zone is empty.
int highestroomslot(wld_table& wld);

// Makes the exit of the room in slot in direction lead to the room in target, and that room's
// exit in the opposite direction lead back; returns the opposite direction. Exit records are
// created where there are none (leading nowhere, without a key, until set here).
int joinbothways(wld_table& wld, std::int16_t zone, int slot, int direction, int target);

// A new room of number vnum put into the empty slot: "An unfinished room" with an empty
// description, the sector, flags and forms of the room beside (where it is built from), and
// no exits.
troom& buildblankroom(wld_table& wld, std::int16_t zone, int slot, std::int32_t vnum, const troom& beside);
// A new room of number vnum put into the empty slot as a copy of the template: its name,
// description, sector, flags, extra descriptions and forms, but none of its exits, which
// lead from where the template stands.
troom& buildcopyroom(wld_table& wld, int slot, std::int32_t vnum, const troom& templateroom);
