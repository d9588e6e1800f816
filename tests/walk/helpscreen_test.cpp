// The help screen of the command screen (F1, "help"), made from the command table: its 23
// lines from the top left of the window, the last on row 23. Rows are 1-based screen rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/headless.h"
#include "walk/commands.h"
#include "walkscreen.h"

namespace {

// Runs the help screen once on a headless console and checks it twice against one list of lines:
// first as the screen rows it wrote, then as the text of helpstr joined with line breaks. Sharing
// the list means a change to the help text has to keep both the wording and the fit on 23 rows.
TEST(helpscreen, WritesTheTwentyThreeLinesFromTheTop) {
  console::use_headless();
  // Cells count from 0, so index 22 is row 23. The last help line is shorter than 80 columns, and
  // a '#' left to its right makes the row comparison fail.
  for (int col = 1; col <= 80; ++col) console::model().cells[22][col - 1].ch = '#';
  runhelp();

  const std::vector<std::string> lines = {
      "  Online help for Quelmar, MUD zone files editor.",
      "",
      "Available commands:",
      "'!': executes previous command used",
      "'down', 'east', 'north', 'south', 'up', 'west':",
      "   : moves you in the desired direction, allows building up a new room, if none",
      "     exists in the specified direction",
      "'goto' <number>",
      "   : transports you to the room with specified number, in any zone",
      "'quit'",
      "   : quits Quelmar (and possibly saves your files)",
      "'look' [<extra description> | <direction>]",
      "   : shows room [extra description, or direction description]",
      "'edit', 'olc'",
      "   : runs room editor for the room you are standing in",
      "'purge'",
      "   : deletes room you are standing in",
      "'help': shows this help, as F1 does; F3 runs room editor, as 'edit' does",
      "'dig' <dir> [<number>], 'link' <dir> <number>, 'unlink' <dir>: exits both ways",
      "'rooms', 'find' <text>, 'links', 'map', 'zcheck', 'zones': lists, map, check",
      "F1 in the two editors, the room lists and the map: the keys of that screen",
      "Ctrl+U clears the command line; Esc at a question goes back, nothing done",
      "                      <press any key to return to Quelmar>",
  };
  std::string joined;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(console::row_text(static_cast<int>(i) + 1), walktest::padded(lines[i])) << "row " << i + 1;
    // The break goes between lines only, 22 for 23 lines, so a helpstr that ends in a line break
    // fails the last check.
    joined += (i ? "\r\n" : "") + lines[i];
  }
  EXPECT_EQ(console::wherey(), 23) << "the last line ends on row 23: nothing scrolled";
  EXPECT_EQ(std::string(helpstr), joined);
}

}  // namespace
