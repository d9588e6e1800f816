// The command interpreter of the command screen: the ordered command list, abbreviation
// matching, and tmudenv::execcmd with every command. All output goes into the command
// screen's window (columns 1-80, rows 1-23; positions 1-based, window-relative), except the
// echoed answers of quit, which go to the standard output stream.
#include "walk/interpreter.h"

#include <cctype>
#include <limits>
#include <string>

#include "console/console.h"
#include "core/fatal.h"
#include "roomedit/roomedit.h"
#include "walk/mudenv.h"

std::int16_t save = 0;

const std::array<const char*, cmdcount> cmdlist = {
    "!", "down", "east", "goto", "north", "qui", "quit", "south", "up", "west", "look", "edit", "olc", "purge", "help",
};

namespace {

bool isblank_char(char c) { return c == ' '; }

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Direction names in the order look tries them; the index is the direction number.
constexpr std::array<const char*, direction_count> lookdirections = {"north", "east", "south", "west", "up", "down"};

// The direction a movement command stands for, or -1.
int commanddirection(int cmd) {
  switch (cmd) {
    case cmd_north: return 0;
    case cmd_east: return 1;
    case cmd_south: return 2;
    case cmd_west: return 3;
    case cmd_up: return 4;
    case cmd_down: return 5;
    default: return -1;
  }
}

// Reads keys without echo until Enter, y or n (either case); returns '\r', 'y' or 'n'.
char readanswer() {
  for (;;) {
    int c = console::getch();
    if (c == 0) {
      console::getch();  // the scan code of an extended key: not an answer
      continue;
    }
    if (c == '\r') return '\r';
    if (c == 'y' || c == 'Y') return 'y';
    if (c == 'n' || c == 'N') return 'n';
  }
}

}  // namespace

int isabbrev(std::string_view text, std::string_view vzor, std::string_view& arguments) {
  if (text.empty() || vzor.empty()) return 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i >= vzor.size()) return 0;  // the word is longer than vzor
    if (lower(text[i]) != lower(vzor[i])) return 0;
    std::size_t next = i + 1;
    if (next == text.size() || isblank_char(text[next])) {
      if (next < text.size()) ++next;  // exactly one blank
      arguments = text.substr(next);
      return 1;
    }
  }
  return 0;  // not reached: the loop ends at the end of text
}

int findcommand(std::string_view line, std::string_view& arguments) {
  for (int i = 0; i < cmdcount; ++i) {
    if (isabbrev(line, cmdlist[i], arguments)) return i;
  }
  return -1;
}

std::int32_t leadingnumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  constexpr std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  std::int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > limit) value = limit;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max()) value = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(value);
}

int tmudenv::execcmd(const std::string& commandstr, teditor& descedit, teditor& roomedit) {
  if (commandstr.empty()) return 1;
  std::string_view arguments;
  int cmd = findcommand(commandstr, arguments);
  if (cmd < 0) {
    console::cputs("\r\nHuh?!?");
    return 1;
  }

  auto moveall = [&](std::int32_t slot) {
    char_in_room = slot;
    descedit.char_in_room = slot;
    roomedit.char_in_room = slot;
  };
  auto showroom = [&]() { room_at(*wld, char_in_room)->look_at_item(*this); };

  if (int direction = commanddirection(cmd); direction >= 0) {
    auto dir = static_cast<std::int16_t>(direction);
    if (move_to_direction(dir, descedit, roomedit) == 0) createroom(dir, descedit, roomedit);
    return 1;
  }

  switch (cmd) {
    case cmd_repeat:
      // Only the bare "!" repeats, and never a line that would repeat itself again.
      if (commandstr != "!") {
        console::cputs("\r\nHuh?!?");
        return 1;
      }
      if (!oldcommandstr.empty() && oldcommandstr.front() == '!') return 1;
      {
        const std::string line = oldcommandstr;  // the callee may replace oldcommandstr
        return execcmd(line, descedit, roomedit);
      }

    case cmd_goto: {
      if (!room_at(*wld, char_in_room)) quelmarfatal("Char in nonexisting room!!!!\n");
      if (arguments.empty()) {
        console::cputs("\r\nGo where?");
        return 1;
      }
      const int target = roomslot(leadingnumber(arguments), zonenumber);
      if (target < 0) {
        console::cputs("\r\nYou cannot travel out of the zone.");
      } else if (!(*wld)[target]) {
        console::cputs("\r\nThis room does not exist.");
      } else {
        moveall(static_cast<std::int32_t>(target));
        showroom();
      }
      return 1;
    }

    case cmd_qui:
      console::cputs("\r\nYou must type whole 'quit' to quit :)");
      return 1;

    case cmd_quit: {
      console::cputs("\r\nAre you sure you want to quit [Y/n]? ");
      char answer = readanswer();
      if (answer == 'n') {
        console::stdout_write("n");
        return 1;
      }
      if (answer == 'y') console::stdout_write("y");
      console::cputs("\r\nDo you want to save .wld file [Y/n]? ");
      answer = readanswer();
      if (answer == 'y') console::stdout_write("y");
      if (answer == 'n') {
        console::stdout_write("n");
      } else {
        save = 1;
      }
      return 0;
    }

    case cmd_look: {
      troom* room = room_at(*wld, char_in_room);
      if (arguments.empty()) {
        if (!room) quelmarfatal("Char in nonexisting room!!!!\n");
        room->look_at_item(*this);
        return 1;
      }
      std::string_view rest;
      for (int d = 0; d < direction_count; ++d) {
        if (!isabbrev(arguments, lookdirections[d], rest)) continue;
        if (!room) quelmarfatal("Char in room out of range of zone!\n");
        if (room->dirfield[d]) {
          room->dirfield[d]->look_at_item(*this);
        } else {
          console::cputs("\r\nYou see nothing special that way.");
        }
        return 1;
      }
      if (room) {
        for (auto& extra : room->roomextra) {
          if (!extra) continue;
          std::string_view keywords = extra->keywordlist;
          for (std::size_t word = 0; word < keywords.size();) {
            if (isabbrev(arguments, keywords.substr(word), rest)) {
              extra->look_at_item(*this);
              return 1;
            }
            std::size_t blank = keywords.find(' ', word);
            if (blank == std::string_view::npos) break;
            word = blank + 1;
          }
        }
      }
      // The user's words are shown as typed, never used as a format.
      std::string message = "\r\nYou cannot see any ";
      message.append(arguments);
      message.append("s here.");
      console::cputs(message);
      return 1;
    }

    case cmd_edit:
    case cmd_olc: {
      runroomeditor(descedit, roomedit);
      if (!room_at(*wld, char_in_room)) quelmarfatal("Char in nonexisting room!!!!\n");
      showroom();
      return 1;
    }

    case cmd_purge: {
      if (!room_at(*wld, char_in_room)) quelmarfatal("Char in nonexisting room!!!!\n");
      int others = 0;
      for (int slot = 0; slot < worldsize; ++slot) {
        if (slot != char_in_room && (*wld)[slot]) ++others;
      }
      if (others == 0) {
        console::cputs("\r\nYou cannot purge the last room of the zone.");
        return 1;
      }
      console::cputs("\r\nAre you sure you want to purge this room [Y/n]? ");
      if (readanswer() == 'n') return 1;
      (*wld)[char_in_room].reset();
      for (int slot = 0; slot < worldsize; ++slot) {
        if ((*wld)[slot]) {
          moveall(slot);
          break;
        }
      }
      showroom();
      return 1;
    }

    case cmd_help:
      showhelp(roomedit);
      return 1;

    default:
      return 1;
  }
}
