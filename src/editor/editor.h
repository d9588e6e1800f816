// The editor base shared by the three screens: the zone, the current room (a world-table
// slot, 0..199) and the protocol by which one screen lends the console to another.
#pragma once

#include <cstdint>

// The editor base: what every screen is to the others.
class teditor {
 public:
  std::int16_t zonenumber;
  std::int32_t char_in_room;  // slot of the current room: vnum - 100 * zonenumber

  teditor(std::int32_t startroom, std::int16_t znumber) : zonenumber(znumber), char_in_room(startroom) {}
  virtual ~teditor() = default;
  // Take the console: window, cursor, whatever the screen needs.
  virtual void activate() = 0;
  // Record the console state (at least the cursor) for a later activate().
  virtual void savepos() = 0;
};
