// What the three screens share: where the builder stands (the zone and the one current room,
// tplace) and the editor base, the protocol by which one screen lends the console to another.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "world/room.h"

class tworld;

// What decides whether a zone of the world may be changed: the shell's locks. claim is asked
// before anything of the zone changes and answers "" (the zone may be changed, and is the
// run's from now on) or why not ("31.wld is being edited by another run (pid 4242).").
class zoneguard {
 public:
  virtual ~zoneguard() = default;
  virtual std::string claim(int zone) = 0;
  // Lets a zone claimed go again when nothing in it changed after all (the room editor left
  // without a change).
  virtual void settle(int zone) = 0;
};

// Where the builder stands: the zone being edited and the one current room in it. The
// session (walk/session.h) is one; the room editor is handed it and moves the room there when
// it renumbers it. No screen keeps a copy of either.
//
// In a world of zone files (world set) the zone is zone of it, open, and moving into another
// zone's room makes that zone the current one (enter); without a world the zone is the table
// alone, as a zone file read by itself is edited.
class tplace {
 public:
  wld_table* wld;             // the zone's world table: slot s holds room 100 * zonenumber + s
  std::int16_t zonenumber;
  std::int32_t char_in_room;  // slot of the current room: vnum - 100 * zonenumber
  tworld* world = nullptr;    // the world the zone is one of; null for a zone alone
  int zone = -1;              // the zone's index in world->zones
  zoneguard* guard = nullptr;  // who says whether a zone may be changed; null: any may

  tplace(wld_table& zone, std::int16_t znumber, std::int32_t startroom)
      : wld(&zone), zonenumber(znumber), char_in_room(startroom) {}
  // Standing in zone z of the world, in slot startroom (the zone is opened).
  tplace(tworld& w, int z, std::int32_t startroom);

  // The current room as it lies (its texts as they are), null when its slot is empty.
  troom* room() const { return room_in(*wld, char_in_room); }

  // Makes zone z of the world the current zone (opened) and its room in slot the current
  // room; what reading another zone told (its messages) goes to the log the first time, after
  // its file's name. Nothing without a world.
  void enter(int z, std::int32_t slot);
  // Goes to room vnum wherever it is in the world (the current zone first); false when no
  // room has the number. Without a world, only a room of the zone.
  bool go(std::int32_t vnum);
  // "zone 31 (31.wld)" for the current zone; "" without a world.
  std::string zonename() const;

  // The slot number vnum takes in the current zone, or -1 with why not in why: "Room 2000
  // belongs to zone 20 (20.wld)." for a number another zone of the world owns, "Room 2000 is
  // outside zone 19." for any other number the zone does not own.
  int ownslot(std::int64_t vnum, std::string& why) const;

  // Whether zone z (the current zone for -1) may be changed: the guard's claim; the refusal
  // is written to the current window on a line of its own and false returned.
  bool mayedit(int z = -1) const;
  // The same for each of zones (indexes of the world), until one of them is refused.
  bool mayeditall(const std::vector<int>& zones) const;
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
