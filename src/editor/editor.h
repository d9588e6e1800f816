// What the three screens share: where the builder stands (the zone and the one current room,
// tplace) and the editor base, the protocol by which one screen lends the console to another.
#pragma once

#include <cstdint>

#include "world/room.h"

// Where the builder stands: the zone being edited and the one current room in it. The
// session (walk/session.h) is one; the room editor is handed it and moves the room there when
// it renumbers it. No screen keeps a copy of either.
class tplace {
 public:
  wld_table* wld;             // the zone's world table: slot s holds room 100 * zonenumber + s
  std::int16_t zonenumber;
  std::int32_t char_in_room;  // slot of the current room: vnum - 100 * zonenumber

  tplace(wld_table& zone, std::int16_t znumber, std::int32_t startroom)
      : wld(&zone), zonenumber(znumber), char_in_room(startroom) {}

  // The current room as it lies (its texts as they are), null when its slot is empty.
  troom* room() const { return room_in(*wld, char_in_room); }
};

// The editor base: what every screen is to the others.
class teditor {
 public:
  teditor() = default;
  teditor(const teditor&) = delete;
  teditor& operator=(const teditor&) = delete;
  virtual ~teditor() = default;
  // Take the console: window, cursor, whatever the screen needs.
  virtual void activate() = 0;
  // Record the console state (at least the cursor) for a later activate().
  virtual void savepos() = 0;
};
