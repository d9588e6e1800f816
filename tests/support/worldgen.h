// A generated world of zone files, for the world tests and the benchmarks (the worlds of the
// servers' distributions are not ours to ship): a directory "wld" with an index file and the
// zone files, a directory "zon" beside it with a .zon file for each zone. Zones have 100
// numbers; one zone is wider (300 numbers, 250 rooms); one room has 18 extra descriptions.
// Exits run east and west along each zone's rooms, the last room of a zone joined both ways
// with the first of the next, and every zone's second room has a one-way exit up into the
// third room of the zone after next. The text is written as the program writes rooms back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace worldgen {

struct worldshape {
  int zones = 189;
  int rooms = 67;             // rooms a zone (1..100); the wide zone has 250
  int descriptionlines = 5;   // lines of each room description
  int firstzone = 10;         // the first zone's number; the numbers go up by one, by three after the wide zone
  int widezone = 5;           // which zone (0-based, -1: none) is the wide one
  // tbaMUD's form: .zon files with a builders line and "bot top", six-field flags lines; else
  // CircleMUD 3.0's: .zon files with the top alone, three-field flags lines.
  bool tbamud = true;
};

// The tbaMUD-sized world: 189 zone files of about 6.6 MB.
inline worldshape tbamudsized() { return {}; }

struct generatedworld {
  std::string wlddir;                 // dir/wld
  std::vector<std::string> zonefiles; // the .wld files, in the index's order
  std::vector<std::string> zonfiles;  // the .zon files
  std::vector<int> numbers;           // each zone's number
  std::int32_t extrasroom = -1;       // the room with 18 extra descriptions
  std::size_t wldbytes = 0;           // the bytes of the .wld files
  std::size_t zonbytes = 0;           // the bytes of the .zon files
};

// Writes the world into directory dir (made when missing).
generatedworld generateworld(const std::string& dir, const worldshape& shape);

}  // namespace worldgen
