// The terminal backend's events: a terminating signal ends the run (terminal_gone), a stop
// gives the terminal back while the program is stopped, a continue or a resize draws the
// screen again. Terminal lines and columns are 0-based.
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>

#include "console/termbackend.h"

// Last: ncurses' names must not leak into the headers above.
#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <ncurses.h>

namespace console {

void terminal::handle_events() {
  signals.drain();
  if (signals.stop_requested()) throw terminal_gone();
  if (signals.take_suspend()) stop_here();
  if (signals.take_continued()) {
    reset_prog_mode();
    writer->invalidate();
    present();
  }
  if (signals.take_resized()) follow_resize();
}

void terminal::follow_resize() {
  // ncurses keeps windows of the terminal's size, cell by cell: a size it cannot make (65535
  // lines does not fit its 16 bits) fails, and so does every resize after it, and one it can
  // make may take gigabytes. Nothing past 80 x 25 is drawn, so it is told no more than this.
  constexpr unsigned short largest = 1000;
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
    resizeterm(std::min(size.ws_row, largest), std::min(size.ws_col, largest));
  // The terminal may have reflowed or dropped what it showed: draw everything again.
  writer->resize(LINES, COLS);
  request_shown = false;
  present();
}

// Stops the program as a terminal stop does, the terminal as it was before while stopped.
void terminal::stop_here() {
  send(writer->reset());
  pop_keyboard_mode();
  endwin();
  struct sigaction stop {}, ours {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGTSTP, &stop, &ours);
  raise(SIGTSTP);
  // Continued.
  sigaction(SIGTSTP, &ours, nullptr);
  wrefresh(stdscr);  // ncurses' modes and alternate screen again
  push_keyboard_mode();
  signals.mark_continued();
}

}  // namespace console
