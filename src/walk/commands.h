// The commands of the command screen, one function each, behind the ordered command list
// (cmdlist): execcmd finds the command a line selects and runs its function.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "walk/interpreter.h"

class teditor;
class tmudenv;

// What a command works with: the command screen, the other two screens, the whole line and
// what follows the command's word.
struct commandcall {
  tmudenv& env;
  teditor& descedit;
  teditor& roomedit;
  const std::string& line;
  std::string_view arguments;
};

// A command's work: 0 when the user confirmed quitting, else 1.
using commandfn = int (*)(const commandcall& call);

// The function of every command, indexed like cmdlist.
extern const std::array<commandfn, cmdcount> commandfns;
