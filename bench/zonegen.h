// Generated zone files for the benchmarks: any number of rooms (up to the 200 of a zone), each
// with a name, a marked-up room description, six exits with descriptions and doors and extra
// descriptions (ten unless told). Description lines are at most 79 characters of plain text, so every
// description of up to 20 lines fits the description editor's 20 x 80 image.
//
// The text is written the way the program writes a zone back (colour codes only where the
// colour changes, "~" alone on the line after a description), so loading it and saving it
// gives the same bytes again.
#pragma once

#include <string>

namespace bench {

struct zoneshape {
  int rooms = 200;        // 1..200, numbered zone * 100 onwards
  int roomlines = 20;     // lines of the room description
  int exitlines = 20;     // lines of each exit description
  int extralines = 20;    // lines of each extra description
  int extras = 10;        // extra descriptions a room
  int zone = 30;
  // tbaMUD's form: six-field flags lines, hidden doors among the doors, two trigger lines
  // after every room's "S".
  bool tbamud = false;
};

// The largest zone the file format and the editor allow: 200 rooms, every description 20
// full lines.
inline zoneshape largestzone() { return {}; }
// The same in tbaMUD's form.
inline zoneshape largesttbamudzone() {
  zoneshape shape;
  shape.tbamud = true;
  return shape;
}

// The zone file text.
std::string makezone(const zoneshape& shape);

// One description of the given number of lines (plain text at most 79 characters a line),
// marked up with a colour change every few words; base is the colour in force at its start.
std::string makedescription(int lines, int seed, char basecode);

}  // namespace bench
