// The terminal backend: the console model shows in the top-left 80 x 25 of the terminal,
// and the keys typed on it come from the key wait. Model cells and terminal lines/columns
// are 0-based here; the model's cursor is 1-based.
//
// ncurses sets the terminal up (modes, alternate screen, capability strings) and restores it;
// the cells are drawn by a term_writer, which sends only what changed. Its keypad decoding is
// off and input is read from fd 0 directly (terminput.cpp), so the key table lives in one
// pure decoder. Signals only set flags and wake the key wait (termsignals.cpp), which acts on
// them (termevents.cpp).
#include "console/terminal.h"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "console/termbackend.h"
#include "console/termcaps.h"
#include "console/termlayout.h"

// Last: ncurses' names must not leak into the headers above. No <term.h>: its capability
// macros (lines, columns...) would take over ordinary names.
#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <ncurses.h>

namespace console {

namespace {

using steady = std::chrono::steady_clock;

terminal* active = nullptr;

// The keyboard protocol: its query (answered "ESC [ ? flags u" by a terminal that has it),
// the push of "disambiguate escape codes" (Esc then comes as a sequence of its own) and the
// pop that restores the mode in force before.
constexpr std::string_view keyboard_query = "\x1b[?u", keyboard_push = "\x1b[>1u", keyboard_pop = "\x1b[<u";

// Keys waiting are taken before a frame is drawn, but not for longer than this without one.
constexpr std::chrono::milliseconds longest_without_frame{50};

}  // namespace

void send(const std::string& bytes) {
  std::string_view rest = bytes;
  while (!rest.empty()) {
    const ssize_t n = ::write(STDOUT_FILENO, rest.data(), rest.size());
    // A write a signal cut short (none done, or fewer bytes than asked) is given up when the
    // signal was one to stop the run: the terminal may take nothing more for ever.
    if (n > 0) rest.remove_prefix(static_cast<std::size_t>(n));
    if ((n < 0 && errno == EINTR) || (n > 0 && !rest.empty())) {
      if (stop_pending()) return;
      continue;
    }
    if (n <= 0) return;  // the terminal went away; the key wait finds out
  }
}

terminal::~terminal() {
  close();
  if (active == this) active = nullptr;
}

std::string terminal::open() {
  if (!isatty(STDIN_FILENO)) return "standard input is not a terminal; quelmar is a full-screen program and must be run in one.";
  if (!isatty(STDOUT_FILENO)) return "standard output is not a terminal; quelmar is a full-screen program and must be run in one.";
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') return "TERM is not set, so the kind of terminal is unknown; set TERM (for example TERM=xterm-256color).";
  const std::string name = term;

  std::setlocale(LC_CTYPE, "");

  // Before newterm, so that ncurses leaves these signals to us.
  if (std::string error = signals.install(); !error.empty()) return error;

  use_tioctl(TRUE);
  term_screen = newterm(name.c_str(), stdout, stdin);
  if (term_screen == nullptr) {
    signals.restore();
    return "unknown terminal type \"" + name + "\" (TERM); set TERM to the terminal you use (for example TERM=xterm-256color).";
  }
  set_term(term_screen);
  is_open = true;
  keyboard_protocol = keyboard_pushed = false;
  // A terminal that cannot place the cursor cannot show a full screen.
  const char* cup = tigetstr(const_cast<char*>("cup"));
  if (cup == nullptr || cup == reinterpret_cast<char*>(-1)) {
    close();
    return "the terminal type \"" + name + "\" (TERM) cannot place the cursor; quelmar needs a full-screen terminal.";
  }
  raw();
  noecho();
  nonl();
  meta(stdscr, TRUE);
  keypad(stdscr, FALSE);
  intrflush(stdscr, FALSE);
  typeahead(-1);  // always finish drawing: input is read outside ncurses
  leaveok(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  curs_set(1);
  // The keyboard protocol's query goes before ncurses' start, whose clear wipes whatever a
  // terminal without the protocol makes of it; the answer comes with the keys.
  send(std::string(keyboard_query));
  // ncurses' own start: alternate screen, cursor, a blank screen. It draws nothing after this.
  werase(stdscr);
  wrefresh(stdscr);
  // The frames go out without the driver's output processing (LF as CR LF): each byte then
  // costs the kernel far less, and LF is a plain line down. As ncurses' program mode, a resume
  // brings it back; the shell's modes come back at the end.
  termios modes{};
  if (tcgetattr(STDOUT_FILENO, &modes) == 0 && (modes.c_oflag & OPOST) != 0) {
    modes.c_oflag &= ~OPOST;
    if (tcsetattr(STDOUT_FILENO, TCSADRAIN, &modes) == 0) def_prog_mode();
  }
  charset = read_charset();
  keys.charset = charset.input;
  keys.strings = terminal_key_strings(capability);
  input.set_escape_delay(escape_delay_of(std::getenv("ESCDELAY")));
  writer = std::make_unique<term_writer>(read_caps(), charset.glyphs);
  frame.reserve(frame_room);
  request_shown = false;
  return {};
}

void terminal::push_keyboard_mode() {
  if (!keyboard_protocol || keyboard_pushed) return;
  send(std::string(keyboard_push));
  keyboard_pushed = true;
}

void terminal::pop_keyboard_mode() {
  if (!keyboard_pushed) return;
  send(std::string(keyboard_pop));
  keyboard_pushed = false;
}

void terminal::close() {
  if (is_open) {
    is_open = false;
    if (writer) send(writer->reset());
    pop_keyboard_mode();
    endwin();
    delscreen(term_screen);
    term_screen = nullptr;
  }
  signals.restore();
}

// A terminal too small for the screen shows one line asking for more room.
void terminal::show_request() {
  if (request_shown && request_lines == LINES && request_cols == COLS) return;
  request_shown = true;
  request_lines = LINES;
  request_cols = COLS;
  // On as many lines as it takes, each short of the last column (where writing would wrap).
  std::string text;
  if (COLS > 1 && LINES > 0) {
    for (const std::string& line : wrapped_lines(enlarge_request(LINES, COLS), COLS - 1, LINES)) {
      if (!text.empty()) text += "\r\n";
      text += line;
    }
  }
  send(writer->message(text));
}

void terminal::present() {
  if (!is_open) return;
  const screen& m = model();
  const term_layout layout = layout_for(m, LINES, COLS);
  if (!layout.fits) {
    show_request();
    return;
  }
  if (request_shown) {
    request_shown = false;
    writer->invalidate();
  }
  frame.clear();
  frame_model(*writer, frame, m, layout);
  send(frame);
  last_frame = steady::now();
  // Told to stop while the terminal took the frame (or would take none of it).
  if (signals.stop_requested()) throw terminal_gone();
}

// Keys already waiting (typed ahead, a paste) are taken before the frame is drawn: the screen
// after the last of them is drawn once, as the frames in between would have left it.
std::uint16_t terminal::wait_key() {
  if (!is_open) throw terminal_gone();
  handle_events();
  bool shown = false;
  if (!input.waiting() || steady::now() - last_frame > longest_without_frame) {
    present();
    shown = true;
  }
  for (;;) {
    input.decode(false, keys);
    if (input.take_keyboard_answer()) {
      keyboard_protocol = true;
      push_keyboard_mode();
    }
    if (std::uint16_t code = 0; input.take(code)) {
      // A key typed while the screen cannot be seen (the terminal too small for it) would
      // act on what the user does not see: it is dropped.
      if (layout_for(model(), LINES, COLS).fits) return code;
      continue;
    }
    if (!shown && !input.waiting()) {
      present();
      shown = true;
    }
    switch (input.wait(signals.wake_fd(), input.settle_timeout())) {
      case term_input::woke::timeout: input.decode(true, keys); break;
      case term_input::woke::event: handle_events(); break;
      case term_input::woke::input:
        if (!input.read()) throw terminal_gone();
        break;
    }
  }
}

std::string open_terminal() {
  if (active != nullptr) return "the terminal is already open.";
  auto t = std::make_unique<terminal>();
  std::string error = t->open();
  if (!error.empty()) return error;
  active = t.get();
  set_backend(std::move(t));
  return {};
}

void close_terminal() {
  if (active != nullptr) active->close();
}

}  // namespace console
