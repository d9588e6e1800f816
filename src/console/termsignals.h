// The signals the terminal backend acts on: SIGTERM, SIGHUP and SIGINT (stop the run),
// SIGTSTP (suspend), SIGCONT (the screen may have been disturbed) and SIGWINCH (resized).
// Their handlers only set a flag and wake the key wait through a pipe; the key wait acts on
// the flags.
#pragma once

#include <csignal>
#include <iterator>
#include <string>

namespace console {

class term_signals {
 public:
  term_signals() = default;
  ~term_signals() { restore(); }
  term_signals(const term_signals&) = delete;
  term_signals& operator=(const term_signals&) = delete;

  // Opens the wake pipe, clears the flags and installs the handlers: before ncurses starts,
  // so that it leaves these signals to us. Returns an error message, "" on success.
  std::string install();
  // The handlers there were before, the pipe closed. Safe to call more than once.
  void restore();

  // The read end of the wake pipe, for the key wait's poll; -1 when none is open.
  int wake_fd() const { return wake_read; }
  // Empties the wake pipe.
  void drain() const;

  // A terminating signal came.
  bool stop_requested() const;
  // Whether the signal came since it was last taken; taking clears it.
  bool take_suspend();
  bool take_continued();
  bool take_resized();
  // The screen is to be drawn again as after a SIGCONT (after a stop of our own).
  void mark_continued();

 private:
  static constexpr int handled[] = {SIGTERM, SIGHUP, SIGINT, SIGWINCH, SIGCONT, SIGTSTP};

  int wake_read = -1, wake_write = -1;
  struct sigaction old_actions[std::size(handled)] = {};
  bool installed = false;
};

}  // namespace console
