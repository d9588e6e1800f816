// The program's entry: reads the command line; for an editing run opens the terminal, runs
// the editor on it and restores the terminal on the way out, then writes the message log and
// the heap lines again on the ordinary terminal, where they stay in the scrollback.
#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "console/terminal.h"
#include "shell/check.h"
#include "shell/exportcmd.h"
#include "shell/options.h"
#include "shell/run.h"

namespace {

// The full screen is over: the terminal back as it was, and what the last screen showed
// through the standard output written after it.
void endscreen() {
  console::close_terminal();
  console::print_stdout_record();
}

int editingrun(const std::optional<std::string>& zone, std::optional<colordialect> colours) {
  const std::string error = console::open_terminal();
  if (!error.empty()) {
    std::fprintf(stderr, "quelmar: %s\n", error.c_str());
    return 1;
  }
  int code = 1;
  try {
    code = quelmar_run(zone, colours);
  } catch (const std::bad_alloc&) {
    endscreen();
    std::fprintf(stderr, "quelmar: not enough memory\n");
    return 1;
  } catch (const std::exception& e) {
    endscreen();
    std::fprintf(stderr, "quelmar: %s\n", e.what());
    return 1;
  } catch (...) {
    endscreen();
    std::fprintf(stderr, "quelmar: ended by an unexpected error\n");
    return 1;
  }
  endscreen();
  return code;
}

// The exit code of a run that printed to the standard output, unless that output was lost
// (a full disk, a closed pipe): then 1, told on the standard error stream.
int printed(int code) {
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "quelmar: cannot write to the standard output\n");
    return 1;
  }
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  const commandline cl = parsecommandline(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  switch (cl.what) {
    case commandline::action::help:
      std::fputs(usagetext().c_str(), stdout);
      return printed(0);
    case commandline::action::version:
      std::fputs(versiontext().c_str(), stdout);
      return printed(0);
    case commandline::action::wrong:
      std::fprintf(stderr, "quelmar: %s\n%s", cl.error.c_str(), shortusage().c_str());
      return usageexitcode;
    case commandline::action::check:
    case commandline::action::map:
    case commandline::action::atlas:
      try {
        if (cl.what == commandline::action::map) return runmap(cl.file, cl.output, stderr, cl.colours);
        if (cl.what == commandline::action::atlas) return runatlas(cl.file, cl.output, stderr, cl.colours);
        return printed(runcheck(cl.file, stdout, cl.colours));
      } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "quelmar: not enough memory\n");
        return 1;
      } catch (const std::exception& e) {
        std::fprintf(stderr, "quelmar: %s\n", e.what());
        return 1;
      }
    case commandline::action::edit:
      break;
  }
  return editingrun(cl.zone, cl.colours);
}
