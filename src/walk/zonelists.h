// The lists of the commands rooms, find, links and zcheck: which rows they hold and how each
// row is laid out. Column positions are 0-based characters of a list row (the list screen
// shows character i at screen column i + 2).
//
// A list is made by finding what its rows are (rooms by slot, exits, problems), which gives
// its count and title; each row's text is built only when the list shows it. find and links
// run over a sequence of zones (a list of one zone is the zone alone).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "walk/roomlist.h"
#include "world/room.h"

class tworld;

// A zone a list runs over: its world table and its number.
class tworld;

struct listzone {
  wld_table* wld;
  std::int16_t zone;
};

// One room: number, name, sector, its exits as the letters N E S W U D (in the colour of what
// each leads to; "-" where there is none) and "broken" or "one-way" when an exit is.
listrow roomrow(wld_table& wld, std::int16_t zone, int slot);

// Every room of the zone.
roomlist roomslist(wld_table& wld, std::int16_t zone);

// The lists over a world, whose rows carry their zone; here is the current zone (an index of
// the world), whose number stands in light grey, the others' in light magenta.
// One room of zone z of the world: number, zone number, name, sector, its exits as the
// world tells what each leads to, and "broken" or "one-way" when an exit is.
listrow worldroomrow(tworld& world, int here, int z, int slot);
// Every zone of the world, in the world's order: its number, name (its .zon file's), file,
// the numbers it owns, its rooms and "changed" when it differs from what was read; Enter goes
// to its lowest room.
roomlist zoneslist(tworld& world, int here);
// Every room of zone z of the world (opened), its exits as the world tells what each leads to.
roomlist roomslist(tworld& world, int z);
// links of the room in slot of zone z of the world: the exits of every zone that lead into
// it, in the world's order, then its exits into rooms of other zones, each row leading to its
// room.
roomlist linkslist(tworld& world, int z, int slot);
// find over every zone of the world, in the world's order: a zone that is open by its rooms,
// one that is not by its texts where they lie in its bytes (nothing is opened).
roomlist findlist(tworld& world, int here, std::string_view text);
// The rooms whose name, description, extra keywords or extra texts hold text, without regard
// to case; line breaks and runs of blanks count as one blank. The rooms of the zones in their
// order, each zone's by slot.
roomlist findlist(wld_table& wld, std::int16_t zone, std::string_view text);
roomlist findlist(std::span<const listzone> zones, std::string_view text);
// The exits of other rooms that lead into the room in slot, then its exits into other zones.
// Over several zones: the room is in zones[here], and the exits into it are looked for in
// every zone, in their order (an exit of another zone leads into it by its number).
roomlist linkslist(wld_table& wld, std::int16_t zone, int slot);
roomlist linkslist(std::span<const listzone> zones, std::size_t here, int slot);
// The zone check from the lowest-numbered room, one row a problem.
// In a world (zone worldzone of world), exits into rooms of other zones are no problem, and
// exits into numbers no zone has a room of are.
roomlist zchecklist(wld_table& wld, std::int16_t zone, tworld* world = nullptr, int worldzone = -1);
