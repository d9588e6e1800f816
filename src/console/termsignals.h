// The signals the terminal backend acts on while it is open. Those that end a process by
// default (SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU, SIGPWR) stop
// the run, which then rescues what was edited and gives the terminal back; SIGTSTP suspends,
// SIGCONT (the screen may have been disturbed) and SIGWINCH (resized) draw again. Their
// handlers only set a flag and wake the key wait through a pipe; the key wait acts on the
// flags. A stopping signal also ends the system call it interrupts (it is not restarted), so
// that a run blocked in a write to a terminal that takes nothing can end. SIGPIPE and SIGXFSZ
// are ignored: the write that failed tells (EPIPE, EFBIG) and is reported as any failed write.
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

  // A stopping signal came.
  bool stop_requested() const;
  // Whether the signal came since it was last taken; taking clears it.
  bool take_suspend();
  bool take_continued();
  bool take_resized();
  // The screen is to be drawn again as after a SIGCONT (after a stop of our own).
  void mark_continued();

 private:
  static constexpr int stopping[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU, SIGPWR};
  static constexpr int events[] = {SIGWINCH, SIGCONT, SIGTSTP};
  static constexpr int ignored[] = {SIGPIPE, SIGXFSZ};
  static constexpr std::size_t count = std::size(stopping) + std::size(events) + std::size(ignored);

  int wake_read = -1, wake_write = -1;
  int signal_numbers[count] = {};
  struct sigaction old_actions[count] = {};
  bool installed = false;
};

// Whether a stopping signal came while the terminal is open; for the writes to the terminal.
bool stop_pending();

}  // namespace console
