// The commands of the command screen: one table (cmdlist) of their words, in the order they
// are tried, their functions and their lines of the help; execcmd finds the command a line
// selects and runs its function.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "walk/interpreter.h"

class tsession;
class tmudenv;

// What a command works with: the session (the zone, the current room, the screens; env is
// its command screen), the whole line and what follows the command's word.
struct commandcall {
  tsession& session;
  tmudenv& env;
  const std::string& line;
  std::string_view arguments;
};

// A command's work: 0 when the user confirmed quitting, else 1.
using commandfn = int (*)(const commandcall& call);

// One command: its word, its function, and what the help says of it. Commands with the same
// help text share one entry of the help, at the first of them: their words, each quoted with
// what it takes after it (usage), joined by ", ", then the text (which begins with its
// separator, ": " or a line end). A command with no help text is not listed.
struct commandentry {
  std::string_view name;
  commandfn fn;
  std::string_view usage;
  std::string_view help;
};

// Every command, in the order the words are tried: the first that the typed word abbreviates
// wins.
extern const std::span<const commandentry> cmdlist;

// The help screen made from the table: 23 lines separated by CR LF, the last with no line end.
extern const std::string_view helpstr;
// Writes the help screen from the top left of the command screen's window (F1, "help").
void runhelp();
