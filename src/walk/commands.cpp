// The commands of the command screen, one function each. All output goes into the command
// screen's window (columns 1-80, rows 1-23; positions 1-based, window-relative), except the
// echoed answers of quit, which go to the standard output stream.
#include "walk/commands.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "core/fatal.h"
#include "editor/areas.h"
#include "walk/buildcommands.h"
#include "walk/display.h"
#include "walk/mudenv.h"
#include "walk/session.h"
#include "world/world.h"
#include "world/zonelinks.h"

namespace {

// Direction names in the order look tries them; the index is the direction number.
constexpr std::array<const char*, direction_count> lookdirections = {"north", "east", "south", "west", "up", "down"};

// Reads keys without echo until Enter, y, n (either case) or Esc; returns '\r', 'y', 'n' or
// escape (back to editing, nothing done).
constexpr char escape = 0x1B;
char readanswer() {
  for (;;) {
    int c = console::getch();
    if (c == 0) {
      console::getch();  // the scan code of an extended key: not an answer
      continue;
    }
    if (c == '\r' || c == escape) return static_cast<char>(c);
    if (c == 'y' || c == 'Y') return 'y';
    if (c == 'n' || c == 'N') return 'n';
  }
}

// The current room. The commands that need one end the program with a fatal message where
// there is none (the screens never leave the current room empty).
troom& currentroom(const commandcall& c) {
  troom* room = c.session.room();
  if (!room) quelmarfatal("Char in nonexisting room!!!!\n");
  return *room;
}

void showroom(const commandcall& c) { look_at_item(*c.session.room(), c.env, &c.session); }

int huh() {
  console::cputs("\r\nHuh?!?");
  return 1;
}

// Only the bare "!" repeats, and never a line that would repeat itself again.
int repeat(const commandcall& c) {
  if (c.line != "!") return huh();
  if (!c.env.oldcommandstr.empty() && c.env.oldcommandstr.front() == '!') return 1;
  const std::string line = c.env.oldcommandstr;  // the command may replace oldcommandstr
  return c.env.execcmd(line, c.session);
}

// Through the exit that way, or building a room behind it where there is none.
template <std::int16_t direction>
int walkto(const commandcall& c) {
  if (c.env.move_to_direction(direction, c.session) == 0) c.env.createroom(direction, c.session);
  return 1;
}

int gotoroom(const commandcall& c) {
  currentroom(c);
  // The first word is the room number; words after it are ignored, as after a direction.
  const std::string_view rest = c.arguments.substr(std::min(c.arguments.find_first_not_of(' '), c.arguments.size()));
  const std::string_view word = rest.substr(0, rest.find(' '));
  if (word.empty()) {
    console::cputs("\r\nGo where?");
    return 1;
  }
  const std::optional<std::int32_t> number = wholenumber(word);
  if (!number) {
    console::cputs("\r\n'" + std::string(word) + "' is not a room number.");
    return 1;
  }
  tsession& session = c.session;
  const std::int32_t vnum = *number;
  if (session.world == nullptr) {
    const int target = roomslot(*session.wld, vnum, session.zonenumber);
    if (target < 0) {
      console::cputs("\r\nYou cannot travel out of the zone.");
    } else if (!(*session.wld)[target]) {
      console::cputs("\r\nThis room does not exist.");
    } else {
      session.char_in_room = target;
      showroom(c);
    }
    return 1;
  }
  // Any room of the world: its zone becomes the current one.
  const int before = session.zone;
  if (!session.go(vnum)) {
    // A number no zone owns is out of every zone.
    const bool owned = session.world->owner(vnum) >= 0 || roomslot(*session.wld, vnum, session.zonenumber) >= 0;
    console::cputs(owned ? "\r\nThis room does not exist." : "\r\nYou cannot travel out of the zone.");
    return 1;
  }
  saywhichzone(session, before, c.env);
  showroom(c);
  return 1;
}

int qui(const commandcall&) {
  console::cputs("\r\nYou must type whole 'quit' to quit :)");
  return 1;
}

int quit(const commandcall&) {
  console::cputs("\r\nAre you sure you want to quit [Y/n]? ");
  char answer = readanswer();
  if (answer == escape) return 1;
  if (answer == 'n') {
    console::stdout_write("n");
    return 1;
  }
  if (answer == 'y') console::stdout_write("y");
  console::cputs("\r\nDo you want to save .wld file [Y/n]? ");
  answer = readanswer();
  // Esc goes back to editing: neither saved nor lost.
  if (answer == escape) return 1;
  if (answer == 'y') console::stdout_write("y");
  if (answer == 'n') {
    console::stdout_write("n");
  } else {
    save = 1;
  }
  return 0;
}

// The first extra description, in slot order, with a keyword that the first word of arguments
// abbreviates; null when there is none.
troomextra* extrabykeyword(troom& room, std::string_view arguments) {
  std::string_view rest;
  for (auto& extra : room.roomextra) {
    if (!extra) continue;
    const std::string_view keywords = extra->keywordlist;
    for (std::size_t word = 0; word < keywords.size();) {
      if (isabbrev(arguments, keywords.substr(word), rest)) return extra.get();
      const std::size_t blank = keywords.find(' ', word);
      if (blank == std::string_view::npos) break;
      word = blank + 1;
    }
  }
  return nullptr;
}

// The room, the description of a direction, or an extra description by its keyword.
int look(const commandcall& c) {
  troom* room = c.session.room();
  if (c.arguments.empty()) {
    look_at_item(currentroom(c), c.env, &c.session);
    return 1;
  }
  std::string_view rest;
  for (int d = 0; d < direction_count; ++d) {
    if (!isabbrev(c.arguments, lookdirections[d], rest)) continue;
    if (!room) quelmarfatal("Char in room out of range of zone!\n");
    if (room->dirfield[d]) {
      look_at_item(*room->dirfield[d], c.env);
    } else {
      console::cputs("\r\nYou see nothing special that way.");
    }
    return 1;
  }
  if (room) {
    if (troomextra* extra = extrabykeyword(*room, c.arguments)) {
      look_at_item(*extra, c.env);
      return 1;
    }
  }
  // The user's words are shown as typed, never used as a format.
  std::string message = "\r\nYou cannot see any ";
  message.append(c.arguments);
  message.append("s here.");
  console::cputs(message);
  return 1;
}

// The room editor, then the room again with what was changed in it.
int edit(const commandcall& c) {
  currentroom(c);
  if (!c.session.mayedit()) return 1;
  c.env.runroomeditor(c.session);
  currentroom(c);
  showroom(c);
  return 1;
}

// The zones (indexes of the world) that hold the exits, each once.
std::vector<int> zonesof(const std::vector<worldexit>& exits) {
  std::vector<int> zones;
  for (const worldexit& e : exits)
    if (std::find(zones.begin(), zones.end(), e.zone) == zones.end()) zones.push_back(e.zone);
  return zones;
}

int purge(const commandcall& c) {
  currentroom(c);
  tsession& session = c.session;
  wld_table& wld = *session.wld;
  const int slots = static_cast<int>(wld.size());
  int others = 0;
  for (int slot = 0; slot < slots; ++slot) {
    if (slot != session.char_in_room && wld[slot]) ++others;
  }
  if (others == 0) {
    console::cputs("\r\nYou cannot purge the last room of the zone.");
    return 1;
  }
  if (!session.mayedit()) return 1;
  console::cputs("\r\nAre you sure you want to purge this room [Y/n]? ");
  if (const char answer = readanswer(); answer == 'n' || answer == escape) return 1;
  if (session.world != nullptr) {
    // The exits of every zone that lead here, the other zones' too.
    troom& room = currentroom(c);
    const worldroom self{session.zone, session.char_in_room, room.vnum, &room};
    const std::vector<worldexit> incoming = session.world->exitsinto(room.vnum, self);
    if (!incoming.empty()) {
      console::cputs("\r\n" + incomingquestion(static_cast<int>(incoming.size())));
      const char answer = readanswer();
      if (answer == escape) return 1;  // nothing purged
      if (answer != 'n') {
        if (!session.mayeditall(zonesof(incoming))) return 1;
        session.world->removeexitsinto(room.vnum);
      }
    }
  } else if (const int incoming = static_cast<int>(exitsinto(wld, session.zonenumber, session.char_in_room).size());
             incoming > 0) {
    console::cputs("\r\n" + incomingquestion(incoming));
    const char answer = readanswer();
    if (answer == escape) return 1;  // nothing purged
    if (answer != 'n') removeexitsinto(wld, session.zonenumber, session.char_in_room);
  }
  const std::int32_t purged = currentroom(c).vnum;
  wld[session.char_in_room].reset();
  for (int slot = 0; slot < slots; ++slot) {
    if (wld[slot]) {
      session.char_in_room = slot;
      break;
    }
  }
  console::cputs("\r\nRoom " + std::to_string(purged) + " purged.");
  showroom(c);
  return 1;
}

int help(const commandcall& c) {
  c.env.showhelp();
  return 1;
}

// The help's text of the commands that share it (after their names and what they take).
constexpr std::string_view movehelp =
    ":\r\n   : moves you in the desired direction, allows building up a new room, if none\r\n"
    "     exists in the specified direction";
constexpr std::string_view edithelp = "\r\n   : runs room editor for the room you are standing in";
constexpr std::string_view buildhelp = ": exits both ways";
constexpr std::string_view viewhelp = ": lists, map, check";

// In the order the words are tried: the first that the typed word abbreviates wins. The
// help lists each text at the first command that has it, with every command that shares it.
constexpr auto commandtable = std::to_array<commandentry>({
    {"!", repeat, "", ": executes previous command used"},
    {"down", walkto<5>, "", movehelp},
    {"east", walkto<1>, "", movehelp},
    {"goto", gotoroom, " <number>", "\r\n   : transports you to the room with specified number, in any zone"},
    {"north", walkto<0>, "", movehelp},
    {"qui", qui, "", ""},  // "quit" cut short: it says so, and the help does not list it
    {"quit", quit, "", "\r\n   : quits Quelmar (and possibly saves your files)"},
    {"south", walkto<2>, "", movehelp},
    {"up", walkto<4>, "", movehelp},
    {"west", walkto<3>, "", movehelp},
    {"look", look, " [<extra description> | <direction>]",
     "\r\n   : shows room [extra description, or direction description]"},
    {"edit", edit, "", edithelp},
    {"olc", edit, "", edithelp},
    {"purge", purge, "", "\r\n   : deletes room you are standing in"},
    // From here on after the first fourteen, so that no word that selected one of them selects
    // another; a new command goes at the end.
    {"help", help, "", ": shows this help, as F1 does; F3 runs room editor, as 'edit' does"},
    {"dig", digcommand, " <dir> [<number>]", buildhelp},
    {"link", linkcommand, " <dir> <number>", buildhelp},
    {"unlink", unlinkcommand, " <dir>", buildhelp},
    {"rooms", roomscommand, "", viewhelp},
    {"find", findroomscommand, " <text>", viewhelp},
    {"links", linkscommand, "", viewhelp},  // after link: "li" to "link" stay link, "links" is typed whole
    {"map", mapcommand, "", viewhelp},
    {"zcheck", zcheckcommand, "", viewhelp},
    {"zones", zonescommand, "", viewhelp},  // after zcheck: "z" stays zcheck
});

// The help screen: 23 lines separated by CR LF, with no line end after the last, which stands
// on row 23. put is given the pieces in order.
template <typename Put>
constexpr void helppieces(Put put) {
  put("  Online help for Quelmar, MUD zone files editor.\r\n\r\nAvailable commands:\r\n");
  for (std::size_t i = 0; i < commandtable.size(); ++i) {
    const std::string_view text = commandtable[i].help;
    if (text.empty()) continue;
    bool listed = false;
    for (std::size_t j = 0; j < i && !listed; ++j) listed = commandtable[j].help == text;
    if (listed) continue;
    for (std::size_t j = i; j < commandtable.size(); ++j) {
      if (commandtable[j].help != text) continue;
      if (j != i) put(", ");
      put("'");
      put(commandtable[j].name);
      put("'");
      put(commandtable[j].usage);
    }
    put(text);
    put("\r\n");
  }
  put("F1 in the two editors, the room lists and the map: the keys of that screen\r\n"
      "Ctrl+U clears the command line; Esc at a question goes back, nothing done\r\n"
      "                      <press any key to return to Quelmar>");
}

constexpr std::size_t helplength() {
  std::size_t n = 0;
  helppieces([&](std::string_view piece) { n += piece.size(); });
  return n;
}

constexpr std::array<char, helplength()> helpbytes = [] {
  std::array<char, helplength()> bytes{};
  std::size_t at = 0;
  helppieces([&](std::string_view piece) {
    for (const char c : piece) bytes[at++] = c;
  });
  return bytes;
}();

}  // namespace

constinit const std::span<const commandentry> cmdlist = commandtable;
constinit const std::string_view helpstr(helpbytes.data(), helpbytes.size());

void runhelp() {
  setwindow(commandarea);
  console::textcolor(7);
  console::textbackground(0);
  console::clrscr();
  console::gotoxy(1, 1);
  console::cputs(helpstr);
}
