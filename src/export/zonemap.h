// The map of a whole zone as SVG: every room placed on the map screen's grid (the walk from
// the zone's lowest room), the rooms that walk does not reach laid out beside it in blocks of
// their own, each block the grid walk from its lowest room; each room a box of its sector's
// colour with its number and name, exits as lines between neighbouring boxes (an arrow where
// one-way) and as labelled stubs where they lead elsewhere (up, down, another part of the
// map, another zone, a room that exists nowhere), and a legend.
//
// Coordinates: grid cells 0-based (x to the east, y to the south); SVG user units (pixels)
// from the top left corner of the picture.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "walk/maplayout.h"
#include "world/world.h"

// Where every room of a zone stands on the map.
struct zoneplacement {
  std::vector<std::optional<mappoint>> where;  // by slot of the zone's table
  std::vector<int> slots;                      // the zone's rooms, in slot order
  int width = 0, height = 0;                   // cells
  int gridrooms = 0;   // rooms of the first block: the grid walk from the zone's lowest room
  int offgridrow = -1; // the first row of the blocks beside it, -1 when there are none
};

// Places every room of the zone's table (an open zone's).
zoneplacement placezone(wld_table& wld, std::int16_t zone);

// What the map's boxes and stubs link to. Without a page, nothing links (a picture alone).
struct maplinks {
  bool rooms = false;  // each room and each stub to a room of the zone links to "#r<number>"
  // The page of another zone of the world ("31.html"), for stubs into it; "" or none: no link.
  std::function<std::string(int zone)> zonepage;
};

// The anchor of a room's entry on its zone's page: "r3001".
std::string roomanchor(std::int32_t vnum);
// Appends the start of a link to the room's entry on page ("" the page itself):
// <a href="31.html#r3101">.
void appendroomlink(std::string& out, const std::string& page, std::int32_t vnum);

// Appends the zone's map as an <svg> element; standalone adds the XML declaration that a file
// of its own begins with.
void appendzonemap(std::string& out, tworld& world, int zone, const zoneplacement& placed, const maplinks& links,
                   bool standalone);

// The CSS colour a sector's rooms are filled with, by the sector's name ("FOREST").
const char* sectorfill(const char* sectorname);
// The name of a room's sector, "unknown" outside its family's table.
const char* sectorname(const troom& room);
