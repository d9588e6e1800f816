// The program's entry: opens the terminal, runs the editor on it and restores the terminal
// on the way out.
#include <cstdio>
#include <exception>
#include <new>
#include <string>

#include "console/terminal.h"
#include "shell/log.h"
#include "shell/run.h"

int main() {
  const std::string error = console::open_terminal();
  if (!error.empty()) {
    std::fprintf(stderr, "quelmar: %s\n", error.c_str());
    return 1;
  }
  // A fatal log message ends the program through quelmar_exit: restore the terminal first.
  set_exit_cleanup(console::close_terminal);
  int code = 1;
  try {
    code = quelmar_run();
  } catch (const std::bad_alloc&) {
    console::close_terminal();
    std::fprintf(stderr, "quelmar: not enough memory\n");
    return 1;
  } catch (const std::exception& e) {
    console::close_terminal();
    std::fprintf(stderr, "quelmar: %s\n", e.what());
    return 1;
  } catch (...) {
    console::close_terminal();
    std::fprintf(stderr, "quelmar: ended by an unexpected error\n");
    return 1;
  }
  console::close_terminal();
  return code;
}
