// The terminal backend: shows the console model on a real terminal through ncurses and turns
// terminal input into PC key codes.
#pragma once

#include <string>

namespace console {

// Opens the terminal and installs it as the console's backend. Returns an empty string on
// success, else a message for stderr (standard input not a terminal, unknown TERM...).
std::string open_terminal();
// Restores the terminal. Safe to call more than once and from the exit path.
void close_terminal();
// Once the full screen has ended: writes the record of the standard output stream (the
// message log and what followed it, see stdout_record) to the ordinary terminal in the
// characters of the locale, so that it stays in the terminal's scrollback, and drops it.
// Writes nothing when there is no record.
void print_stdout_record();

}  // namespace console
