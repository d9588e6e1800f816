// The help pages of the room lists and the map. Shown over screen rows 1-23; positions are
// 1-based columns and rows of that window.
#include "walk/viewhelp.h"

#include <initializer_list>

#include "console/console.h"
#include "editor/helppage.h"

namespace {

// Puts each entry of the list on its own row, the first on row 1, so the position in the list
// decides the row. The window has 23 rows, and a page must not hold more entries than that.
void showlines(std::initializer_list<const char*> lines) {
  // Capturing the list copies only its reference to the strings' array, not the array itself. That
  // array lives until the caller's statement ends, so the page has to be drawn before this call
  // returns.
  showhelppage([lines] {
    int row = 1;
    for (const char* line : lines) {
      // The cursor is set for every line, so the strings need no line breaks and a short line
      // cannot shift the ones after it.
      console::gotoxy(1, row++);
      console::cputs(line);
    }
  });
}

}  // namespace

// chooseinlist hands this to the key loop as its help, so one page serves all the lists and has to
// fit each of them.
void showlisthelp() {
  // The marks and colours named here are those putsectorandexits writes; a room with both faults
  // shows only "broken". The 19 entries leave four rows free.
  showlines({
      "  Keys of the room lists (rooms, find, links, zcheck, zones)",
      "",
      "Up, Down              : the row before, after (round the ends of the list)",
      "PgUp, PgDn            : a page up, down",
      "Home, End             : the first, the last row",
      "Enter                 : goes to the row's room, as goto does",
      "Esc                   : back to the command screen, in the room you were in",
      "F1                    : this help",
      "",
      "rooms and find show each room's number, name and sector, its exits as the",
      "   letters N E S W U D (\"-\" where it has none) and a mark: \"broken\" (light",
      "   red) when an exit leads to a number the zone has no room for, \"one-way\"",
      "   (yellow) when the room behind an exit has no exit back.",
      "links shows the exits that lead into the current room and the current",
      "   room's exits into other zones; zcheck the zone's problems, room by room.",
      "In a world of zone files find searches every zone and shows each room's zone",
      "   after its number; zones lists the zones, Enter goes to the lowest room.",
      "",
      "                 <press any key to return to the list>",
  });
}

void showmaphelp() {
  // Esc can promise the starting room because runmap then gives slot -1, on which lendandgo
  // returns before it moves the session.
  showlines({
      "  Keys of the map",
      "",
      "Up, Down, Right, Left : walk north, south, east, west along the room's exit",
      "PgUp, PgDn            : walk up, down (the map is laid out again from there)",
      "Tab                   : the next exits off the grid, after the last the first",
      "Enter                 : back to the command screen, in the room reached",
      "Esc                   : back to the command screen, in the room you started in",
      "F1                    : this help",
      "",
      "Rooms stand as the last three digits of their numbers, the current one",
      "   highlighted; north is up, east is right. The right-hand side names the",
      "   current room, lists the exits that do not fit the grid, and says what the",
      "   marks mean: arrows for one-way exits (yellow), up and down exits, \"!\" for",
      "   an exit to a number the zone has no room for, \"+\" into another zone, a",
      "   dot for a window, \"*\" for an exit off the grid. A step into a room of",
      "   another zone of the world goes on in that zone's map.",
      "",
      "                 <press any key to return to the map>",
  });
}
