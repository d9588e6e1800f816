// The terminal backend: ncurses shows the console model in the top-left 80 x 25 of the
// terminal, and the bytes read from standard input become PC key codes through decode_key.
// Model cells and terminal lines/columns are 0-based here; the model's cursor is 1-based.
//
// ncurses only draws: its keypad decoding is off and input is read from fd 0 directly, so
// the key table lives in one pure decoder. Signals only set flags and wake the key wait
// through a pipe; the wait acts on them.
#include "console/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <deque>
#include <memory>

#include "console/console.h"
#include "console/cp437.h"
#include "console/keydecode.h"
#include "console/termlayout.h"
#include "shell/abandon.h"

// Last: ncurses' names must not leak into the headers above. No <term.h>: its capability
// macros (lines, columns...) would take over ordinary names.
#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <ncurses.h>

namespace console {

namespace {

using steady = std::chrono::steady_clock;

// After an ESC, how long the rest of a key's sequence may take to arrive; after the lead
// byte of a UTF-8 character, how long its other bytes may take.
constexpr std::chrono::milliseconds escape_delay{25};
constexpr std::chrono::milliseconds utf8_delay{100};

volatile std::sig_atomic_t stop_signal = 0;  // SIGTERM, SIGHUP or SIGINT arrived
volatile std::sig_atomic_t resized = 0;      // SIGWINCH
volatile std::sig_atomic_t continued = 0;    // SIGCONT: the screen may have been disturbed
int wake_fd = -1;                            // write end of the pipe the key wait watches

void on_signal(int sig) {
  const int saved = errno;
  if (sig == SIGWINCH)
    resized = 1;
  else if (sig == SIGCONT)
    continued = 1;
  else
    stop_signal = sig;
  if (wake_fd >= 0) {
    const char byte = 0;
    [[maybe_unused]] ssize_t r = write(wake_fd, &byte, 1);
  }
  errno = saved;
}

constexpr int handled_signals[] = {SIGTERM, SIGHUP, SIGINT, SIGWINCH, SIGCONT};

// The terminal went away (hang-up, end of input) or the process was told to end: the run
// ends here, with exit code 1, after the rescue of the zone as edited (during the
// interactive phase); the terminal is restored on the way out.
[[noreturn]] void abandon_run() { quelmar_abandon(1); }

// How one attribute byte is drawn.
struct style {
  attr_t attrs = A_NORMAL;
  short pair = 0;
};

// How one CP437 byte is drawn where the locale is not UTF-8: a character of the locale, a
// line-drawing character, or an ASCII stand-in.
struct narrow_glyph {
  wchar_t wide = 0;  // drawn through the locale when non-zero
  chtype acs = 0;    // else this (a line-drawing or ASCII character)
};

// CP437 bytes that have a counterpart in the terminal's line-drawing set.
struct acs_entry {
  std::uint8_t byte;
  char code;  // the acsc code letter: ACS_VLINE is 'x', ...
};
constexpr acs_entry acs_entries[] = {
    {0xB3, 'x'}, {0xBA, 'x'}, {0xC4, 'q'}, {0xCD, 'q'},                              // lines
    {0xDA, 'l'}, {0xC9, 'l'}, {0xD5, 'l'}, {0xD6, 'l'},                              // top left
    {0xBF, 'k'}, {0xBB, 'k'}, {0xB7, 'k'}, {0xB8, 'k'},                              // top right
    {0xC0, 'm'}, {0xC8, 'm'}, {0xD3, 'm'}, {0xD4, 'm'},                              // bottom left
    {0xD9, 'j'}, {0xBC, 'j'}, {0xBD, 'j'}, {0xBE, 'j'},                              // bottom right
    {0xC3, 't'}, {0xCC, 't'}, {0xC6, 't'}, {0xC7, 't'},                              // tee right
    {0xB4, 'u'}, {0xB9, 'u'}, {0xB5, 'u'}, {0xB6, 'u'},                              // tee left
    {0xC2, 'w'}, {0xCB, 'w'}, {0xD1, 'w'}, {0xD2, 'w'},                              // tee down
    {0xC1, 'v'}, {0xCA, 'v'}, {0xCF, 'v'}, {0xD0, 'v'},                              // tee up
    {0xC5, 'n'}, {0xCE, 'n'}, {0xD7, 'n'}, {0xD8, 'n'},                              // crossings
    {0xB0, 'a'}, {0xB1, 'a'}, {0xB2, 'a'},                                           // shades
    {0xDB, '0'}, {0xDC, '0'}, {0xDD, '0'}, {0xDE, '0'}, {0xDF, '0'}, {0xFE, '0'},    // blocks
    {0xF8, 'f'}, {0xF1, 'g'}, {0xF3, 'y'}, {0xF2, 'z'}, {0xE3, '{'}, {0x9C, '}'},    // symbols
    {0xFA, '~'}, {0xF9, '~'}, {0x07, '~'}, {0x04, '`'},                              // bullets
    {0x18, '-'}, {0x1E, '-'}, {0x19, '.'}, {0x1F, '.'}, {0x1A, '+'}, {0x10, '+'},    // arrows
    {0x1B, ','}, {0x11, ','},
};

class terminal final : public backend {
 public:
  ~terminal() override;
  std::string open();
  void close();

  std::uint16_t wait_key() override;
  bool key_waiting() override;
  void present() override;

 private:
  enum class woke { input, timeout, event };

  void setup_colours();
  void setup_charset();
  void draw_cell(int line, int col, cell c);
  void show_request();
  void handle_events();
  void follow_resize();
  bool read_input();
  void decode_pending(bool settled);
  int settle_timeout() const;
  woke wait(int timeout_ms);
  void restore_signals();

  SCREEN* screen_ = nullptr;
  bool is_open = false;
  int wake_read = -1, wake_write = -1;
  struct sigaction old_actions[std::size(handled_signals)] = {};
  bool signals_installed = false;

  bool utf8 = true;
  input_charset charset;
  std::array<narrow_glyph, 256> narrow{};
  std::array<style, 128> styles{};

  // What the terminal shows, by terminal line; valid only while drawn_valid.
  std::array<std::array<cell, width>, height> drawn{};
  bool drawn_valid = false;
  bool request_shown = false;
  int request_lines = 0, request_cols = 0;

  std::string pending;             // bytes read, not yet decoded
  std::deque<std::uint16_t> ready;  // keys decoded, not yet taken
  steady::time_point last_input{};
};

terminal* active = nullptr;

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

  int fds[2];
  if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) return std::string("cannot set up the terminal: ") + std::strerror(errno);
  wake_read = fds[0];
  wake_write = fds[1];
  wake_fd = wake_write;
  stop_signal = 0;
  resized = 0;
  continued = 0;

  // Installed before newterm, so that ncurses leaves these signals to us.
  struct sigaction action {};
  action.sa_handler = on_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < std::size(handled_signals); ++i) sigaction(handled_signals[i], &action, &old_actions[i]);
  signals_installed = true;

  use_tioctl(TRUE);
  screen_ = newterm(name.c_str(), stdout, stdin);
  if (screen_ == nullptr) {
    restore_signals();
    return "unknown terminal type \"" + name + "\" (TERM); set TERM to the terminal you use (for example TERM=xterm-256color).";
  }
  set_term(screen_);
  is_open = true;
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
  setup_colours();
  setup_charset();
  werase(stdscr);
  drawn_valid = false;
  return {};
}

void terminal::restore_signals() {
  if (signals_installed) {
    for (std::size_t i = 0; i < std::size(handled_signals); ++i) sigaction(handled_signals[i], &old_actions[i], nullptr);
    signals_installed = false;
  }
  if (wake_fd == wake_write) wake_fd = -1;
  if (wake_read >= 0) ::close(wake_read);
  if (wake_write >= 0) ::close(wake_write);
  wake_read = wake_write = -1;
}

void terminal::close() {
  if (is_open) {
    is_open = false;
    endwin();
    delscreen(screen_);
    screen_ = nullptr;
  }
  restore_signals();
}

// 16 foreground x 8 background colours as colour pairs. With fewer than 16 colours the
// bright foregrounds are the dark ones in bold. Where the terminal has just the 64 pairs
// of 8 x 8 (the Linux console, screen), grey on black is pair 0, the terminal's default.
void terminal::setup_colours() {
  for (int a = 0; a < 128; ++a) {
    const int fg = a & 0x0F, bg = (a >> 4) & 7;
    styles[a].attrs = (bg != 0 ? A_REVERSE : A_NORMAL) | (fg >= 8 ? A_BOLD : A_NORMAL);
    styles[a].pair = 0;
  }
  if (!has_colors() || start_color() == ERR) return;
  if (COLORS >= 16 && COLOR_PAIRS > 128) {
    for (int a = 0; a < 128; ++a) {
      const int fg = a & 0x0F, bg = (a >> 4) & 7;
      const short pair = static_cast<short>(1 + a);
      init_pair(pair, static_cast<short>(pc_to_ansi(fg)), static_cast<short>(pc_to_ansi(bg)));
      styles[a] = {A_NORMAL, pair};
    }
    return;
  }
  if (COLORS < 8 || COLOR_PAIRS < 64) return;
  const bool spare_pair = COLOR_PAIRS > 64;
  for (int a = 0; a < 128; ++a) {
    const int fg = a & 0x0F, bg = (a >> 4) & 7;
    const int k = bg * 8 + (fg & 7);
    short pair = static_cast<short>(spare_pair ? k + 1 : (k == 7 ? 0 : (k == 0 ? 7 : k)));
    if (pair != 0) init_pair(pair, static_cast<short>(pc_to_ansi(fg & 7)), static_cast<short>(pc_to_ansi(bg)));
    styles[a] = {fg >= 8 ? A_BOLD : A_NORMAL, pair};
  }
}

void terminal::setup_charset() {
  const char* codeset = nl_langinfo(CODESET);
  utf8 = codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
  charset = {};
  charset.utf8 = utf8;
  if (utf8) return;
  for (int b = 0x80; b < 0x100; ++b) {
    const char ch = static_cast<char>(b);
    std::mbstate_t state{};
    wchar_t w = 0;
    if (std::mbrtowc(&w, &ch, 1, &state) == 1) charset.high[b - 0x80] = static_cast<char32_t>(w);
  }
  for (int b = 0; b < 256; ++b) {
    const char32_t u = cp437_unicode(static_cast<std::uint8_t>(b));
    narrow_glyph& g = narrow[b];
    g = {};
    if (u >= 0x20 && u < 0x7F) {
      g.wide = static_cast<wchar_t>(u);
      continue;
    }
    char out[MB_LEN_MAX];
    std::mbstate_t state{};
    if (u >= 0xA0 && std::wcrtomb(out, static_cast<wchar_t>(u), &state) != static_cast<std::size_t>(-1)) {
      g.wide = static_cast<wchar_t>(u);
      continue;
    }
    g.acs = static_cast<chtype>(static_cast<unsigned char>(cp437_ascii(static_cast<std::uint8_t>(b))));
  }
  for (const acs_entry& e : acs_entries) {
    if (narrow[e.byte].wide == 0) narrow[e.byte].acs = NCURSES_ACS(e.code);
  }
}

void terminal::draw_cell(int line, int col, cell c) {
  const style& s = styles[c.attr & 0x7F];
  wchar_t text[2] = {0, 0};
  if (utf8) {
    text[0] = static_cast<wchar_t>(cp437_unicode(c.ch));
  } else if (narrow[c.ch].wide != 0) {
    text[0] = narrow[c.ch].wide;
  } else {
    mvwaddch(stdscr, line, col, narrow[c.ch].acs | s.attrs | static_cast<chtype>(COLOR_PAIR(s.pair)));
    return;
  }
  cchar_t cc;
  setcchar(&cc, text, s.attrs, s.pair, nullptr);
  mvwadd_wch(stdscr, line, col, &cc);
}

// A terminal too small for the screen shows one line asking for more room.
void terminal::show_request() {
  if (request_shown && request_lines == LINES && request_cols == COLS) return;
  werase(stdscr);
  drawn_valid = false;
  request_shown = true;
  request_lines = LINES;
  request_cols = COLS;
  if (COLS > 1 && LINES > 0) {
    const std::string text = enlarge_request(LINES, COLS);
    const int n = std::min(static_cast<int>(text.size()), COLS - 1);
    mvwaddnstr(stdscr, 0, 0, text.c_str(), n);
    wmove(stdscr, 0, n);
  }
  wrefresh(stdscr);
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
    werase(stdscr);
    request_shown = false;
    drawn_valid = false;
  }
  for (int line = 0; line < layout.lines; ++line) {
    const auto& cells = m.cells[layout.row[line]];
    for (int col = 0; col < width; ++col) {
      if (drawn_valid && drawn[line][col] == cells[col]) continue;
      draw_cell(line, col, cells[col]);
      drawn[line][col] = cells[col];
    }
  }
  drawn_valid = true;
  const int row = std::clamp(m.cur_y, 1, height) - 1;
  const int col = std::clamp(m.cur_x, 1, width) - 1;
  wmove(stdscr, std::max(line_of(layout, row), 0), col);
  wrefresh(stdscr);
}

void terminal::follow_resize() {
  resized = 0;
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) resizeterm(size.ws_row, size.ws_col);
  // The terminal may have reflowed or dropped what it showed: draw everything again.
  werase(stdscr);
  clearok(curscr, TRUE);
  drawn_valid = false;
  request_shown = false;
  present();
}

void terminal::handle_events() {
  char sink[64];
  while (wake_read >= 0 && read(wake_read, sink, sizeof sink) > 0) {
  }
  if (stop_signal != 0) abandon_run();
  if (continued != 0) {
    continued = 0;
    reset_prog_mode();
    clearok(curscr, TRUE);
    drawn_valid = false;
    present();
  }
  if (resized != 0) follow_resize();
}

// Reads what standard input has; false at its end (also when the terminal hung up).
bool terminal::read_input() {
  char buffer[4096];
  const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
  if (n > 0) {
    pending.append(buffer, static_cast<std::size_t>(n));
    last_input = steady::now();
    return true;
  }
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
  return false;
}

void terminal::decode_pending(bool settled) {
  while (!pending.empty()) {
    const decoded d = decode_key(pending, settled, charset);
    if (d.status == decode_status::incomplete) return;
    if (d.status == decode_status::key) ready.push_back(d.code);
    pending.erase(0, std::max<std::size_t>(d.length, 1));
  }
}

// Milliseconds until an unfinished sequence in `pending` counts as settled.
int settle_timeout_for(const std::string& pending, steady::time_point last_input) {
  const auto delay = static_cast<unsigned char>(pending[0]) == 0x1B ? escape_delay : utf8_delay;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(last_input + delay - steady::now());
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

int terminal::settle_timeout() const { return pending.empty() ? -1 : settle_timeout_for(pending, last_input); }

terminal::woke terminal::wait(int timeout_ms) {
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wake_read, POLLIN, 0}};
  const int n = poll(fds, 2, timeout_ms);
  if (n < 0) return woke::event;  // interrupted by a signal: its flag tells what
  if (n == 0) return woke::timeout;
  if (fds[1].revents != 0) return woke::event;
  if (fds[0].revents != 0) return woke::input;
  return woke::event;
}

std::uint16_t terminal::wait_key() {
  if (!is_open) abandon_run();
  handle_events();
  present();
  for (;;) {
    decode_pending(false);
    if (!ready.empty()) {
      const std::uint16_t code = ready.front();
      ready.pop_front();
      return code;
    }
    switch (wait(settle_timeout())) {
      case woke::timeout: decode_pending(true); break;
      case woke::event: handle_events(); break;
      case woke::input:
        if (!read_input()) abandon_run();
        break;
    }
  }
}

bool terminal::key_waiting() {
  if (!is_open) return false;
  handle_events();
  present();
  decode_pending(false);
  if (ready.empty()) {
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    if (poll(&fd, 1, 0) > 0) {
      if (!read_input()) abandon_run();
      decode_pending(false);
    }
    if (ready.empty() && !pending.empty() && settle_timeout() == 0) decode_pending(true);
  }
  return !ready.empty();
}

}  // namespace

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
