// What the terminal can do, read from the terminfo entry ncurses has loaded for it (after
// newterm): the capability strings the term_writer draws with.
#pragma once

#include <string>

#include "console/termwriter.h"

namespace console {

// The capabilities of the terminal ncurses has set up, its size and the driver's line-end
// translation taken into account.
term_caps read_caps();
// A capability string of the terminal without its padding delays, empty where it has none.
std::string capability(const char* name);

}  // namespace console
