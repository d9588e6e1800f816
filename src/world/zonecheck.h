// The check of a zone's exits: exits to rooms the zone does not have, one-way exits, rooms
// that no exit reaches from the start room, doors without keywords. The same check runs in
// the editor (zcheck) and on a zone file read without editing it (quelmar --check), on one
// zone or on a zone of a world of zone files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "world/room.h"

struct zoneproblem {
  enum kind { missing, oneway, unreachable, nokeywords };
  kind what;
  std::int32_t vnum;       // the room the problem is in
  int direction = -1;      // the exit (not for unreachable)
  std::int32_t other = 0;  // the exit's target, or the start room for unreachable
  bool operator==(const zoneproblem&) const = default;
};

// The problems of the zone, room by room in slot order, each room's in the order missing and
// one-way exits (by direction), doors without keywords, then unreachable. Reachability is
// followed through exits of every direction from the room in startslot; with no room there,
// no room counts as unreachable.
std::vector<zoneproblem> checkzonelinks(wld_table& wld, std::int16_t zone, int startslot);

// The same for zone number zone of a world: an exit into a room of another zone is no
// problem, one to a number no zone has a room of is (tworld::classifyexit). The zone need
// not be open.
class tworld;
std::vector<zoneproblem> checkzonelinks(tworld& world, int zone, int startslot);

// The directions of the room whose door has no keywords, a bit each (1 << direction).
std::uint8_t doorswithoutkeywords(const troom& room);

// The problem in words, without the room ("exit north leads to 3050, which does not exist").
std::string describeproblem(const zoneproblem& problem);

// The lines quelmar --check prints after the reader's messages: the check from the
// lowest-numbered room, one line a problem ("Room 3001: exit north ... .\n").
std::string zonecheckreport(wld_table& wld, std::int16_t zone);

// What the world tells of zone number zone of it, one line a problem, before the lines of
// its exits' check from its lowest room: a room outside the zone's numbers ("Room 2005 is
// outside zone 19's numbers (1900-1999)."), a room number another file has too ("Room 2000
// is in 20.wld as well."). "" for a zone that was not read.
std::string worldzonereport(tworld& world, int zone);
