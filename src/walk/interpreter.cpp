// The command interpreter of the command screen: abbreviation matching over the command
// table, and tmudenv::execcmd, which runs the function
// of the command a line selects (walk/commands.cpp). Output goes into the command screen's
// window (columns 1-80, rows 1-23; positions 1-based, window-relative).
#include "walk/interpreter.h"

#include <cctype>
#include <string>

#include "console/console.h"
#include "walk/commands.h"
#include "walk/mudenv.h"
#include "walk/session.h"

std::int16_t save = 0;

namespace {

bool isblank_char(char c) { return c == ' '; }

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

}  // namespace

int isabbrev(std::string_view text, std::string_view fullword, std::string_view& arguments) {
  if (text.empty() || fullword.empty()) return 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i >= fullword.size()) return 0;  // the word is longer than fullword
    if (lower(text[i]) != lower(fullword[i])) return 0;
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
  for (std::size_t i = 0; i < cmdlist.size(); ++i) {
    if (isabbrev(line, cmdlist[i].name, arguments)) return static_cast<int>(i);
  }
  return -1;
}

int tmudenv::execcmd(const std::string& commandstr, tsession& session) {
  if (commandstr.empty()) return 1;
  std::string_view arguments;
  const int cmd = findcommand(commandstr, arguments);
  if (cmd < 0) {
    console::cputs("\r\nHuh?!?");
    return 1;
  }
  return cmdlist[static_cast<std::size_t>(cmd)].fn({session, *this, commandstr, arguments});
}
