// The help screen of the command screen (F1 or the command "help"): the help text written
// from the top left of the window, screen columns 1-80, rows 1-23; and the room editor's own
// page of its keys (F1 in the room editor), over the same rows.
#include <array>

#include "console/console.h"
#include "editor/areas.h"
#include "editor/helppage.h"
#include "roomedit/roomedit.h"

// 23 lines separated by CR LF, with no line end after the last: the last stands on row 23.
const char* const helpstr =
    "  Online help for Quelmar, MUD zone files editor.\r\n"
    "\r\n"
    "Available commands:\r\n"
    "'!': executes previous command used\r\n"
    "'down', 'east', 'north', 'south', 'up', 'west':\r\n"
    "   : moves you in the desired direction, allows building up a new room, if none\r\n"
    "     exists in the specified direction\r\n"
    "'goto' <number>\r\n"
    "   : transports you to the room with specified number\r\n"
    "'quit'\r\n"
    "   : quits Quelmar (and possibly saves your files)\r\n"
    "'look' [<extra description> | <direction>]\r\n"
    "   : shows room [extra description, of direction description]\r\n"
    "'edit', 'olc'\r\n"
    "   : runs room editor for the room you are standing in\r\n"
    "'purge'\r\n"
    "   : deletes room you are standing in\r\n"
    "'help': shows this help, as F1 does; F3 runs room editor, as 'edit' does\r\n"
    "'dig' <dir> [<number>], 'link' <dir> <number>, 'unlink' <dir>: exits both ways\r\n"
    "'rooms', 'find' <text>, 'links', 'map', 'zcheck': room lists, zone map, check\r\n"
    "F1 in the two editors, the room lists and the map: the keys of that screen\r\n"
    "\r\n"
    "                      <press any key to return to Quelmar>";

void troomedit::runhelp() {
  setwindow(commandarea);
  console::textcolor(7);
  console::textbackground(0);
  console::clrscr();
  console::gotoxy(1, 1);
  console::cputs(helpstr);
}

namespace {

constexpr std::array<const char*, 22> roomeditorkeys = {
    "  Keys of the room editor",
    "",
    "Up, Down     : choose an item of the menu or of a list (they wrap round)",
    "Left, Right  : choose a column of the exits table",
    "Enter        : edit the chosen item; in a list: choose the sector, switch the",
    "               flag, edit or make the extra description",
    "Del          : removes the chosen extra description",
    "Esc          : back to the menu; from the menu back to the command screen",
    "F1           : this help",
    "",
    "The field line (room name, door keywords, extra keywords): typing overwrites;",
    "   Left, Right, Home, End move; Del, Backspace delete; Enter accepts; Esc",
    "   clears the field and a second Esc cancels, keeping the old text.",
    "Number fields (room number, link, key): at most 5 characters; Backspace and",
    "   Left erase; Enter accepts; Esc cancels, keeping the old number.",
    "",
    "Exits table, Enter on the direction: its description (the exit is made);",
    "   on Link: the room it leads to (empty deletes the exit, -1 leads nowhere);",
    "   on Door: the next door kind (none, door, pick-proof...), then its keywords;",
    "   on Key: the number of the key.",
    "",
    "                 <press any key to return to the room editor>",
};

}  // namespace

void showroomeditorkeys() {
  showhelppage([] {
    for (std::size_t i = 0; i < roomeditorkeys.size(); ++i) {
      console::gotoxy(1, static_cast<int>(i) + 1);
      console::cputs(roomeditorkeys[i]);
    }
  });
}
