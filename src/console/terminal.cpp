// The terminal backend: the console model shows in the top-left 80 x 25 of the terminal,
// and the bytes read from standard input become PC key codes through decode_key.
// Model cells and terminal lines/columns are 0-based here; the model's cursor is 1-based.
//
// ncurses sets the terminal up (modes, alternate screen, capability strings) and restores it;
// the cells are drawn by a term_writer, which sends only what changed. Its keypad decoding is
// off and input is read from fd 0 directly, so the key table lives in one pure decoder.
// Signals only set flags and wake the key wait
// through a pipe; the wait acts on them.
#include "console/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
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
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/cp437.h"
#include "console/keydecode.h"
#include "console/termlayout.h"
#include "console/termwriter.h"
#include "core/fd.h"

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
volatile std::sig_atomic_t suspend = 0;      // SIGTSTP: stop, the terminal given back first
int wake_fd = -1;                            // write end of the pipe the key wait watches

void on_signal(int sig) {
  const int saved = errno;
  if (sig == SIGWINCH)
    resized = 1;
  else if (sig == SIGCONT)
    continued = 1;
  else if (sig == SIGTSTP)
    suspend = 1;
  else
    stop_signal = sig;
  if (wake_fd >= 0) {
    const char byte = 0;
    [[maybe_unused]] ssize_t r = write(wake_fd, &byte, 1);
  }
  errno = saved;
}

constexpr int handled_signals[] = {SIGTERM, SIGHUP, SIGINT, SIGWINCH, SIGCONT, SIGTSTP};

// A capability string without its padding delays ("$<5>", "$<2*/>"): the terminals that
// need them are long gone, and sent as they are they would show.
std::string without_padding(std::string s) {
  for (std::size_t at = s.find("$<"); at != std::string::npos; at = s.find("$<", at)) {
    const std::size_t end = s.find('>', at);
    if (end == std::string::npos || s.find_first_not_of("0123456789.*/", at + 2) != end) {
      at += 2;
      continue;
    }
    s.erase(at, end + 1 - at);
  }
  return s;
}

// A capability string of the terminal, empty where it has none.
std::string capability(const char* name) {
  const char* s = tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
  return without_padding(s);
}

// A parameterised capability with its parameters filled in.
std::string with_params(const std::string& cap, int a, int b = 0) {
  const char* s = tiparm(cap.c_str(), a, b);
  return s != nullptr ? without_padding(s) : std::string();
}

std::function<std::string(int)> one_param(const char* name) {
  std::string cap = capability(name);
  if (cap.empty()) return {};
  return [cap](int n) { return with_params(cap, n); };
}

// Writes all of `bytes` to the terminal; one that went away takes nothing, and the key wait
// finds out.
void send(const std::string& bytes) { writeall(STDOUT_FILENO, bytes); }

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
  void present() override;

 private:
  enum class woke { input, timeout, event };

  term_caps read_caps() const;
  std::array<term_glyph, 256> make_glyphs();
  void show_request();
  void handle_events();
  void stop_here();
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
  std::unique_ptr<term_writer> writer;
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
  suspend = 0;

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
  // ncurses' own start: alternate screen, cursor, a blank screen. It draws nothing after this.
  werase(stdscr);
  wrefresh(stdscr);
  std::array<term_glyph, 256> glyphs = make_glyphs();
  writer = std::make_unique<term_writer>(read_caps(), std::move(glyphs));
  request_shown = false;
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
    if (writer) send(writer->reset());
    endwin();
    delscreen(screen_);
    screen_ = nullptr;
  }
  restore_signals();
}

term_caps terminal::read_caps() const {
  term_caps caps;
  const std::string cup = capability("cup");
  caps.cup = [cup](int line, int col) { return with_params(cup, line, col); };
  caps.cuf = one_param("cuf");
  caps.cub = one_param("cub");
  caps.cuu = one_param("cuu");
  caps.cud = one_param("cud");
  caps.cuf1 = capability("cuf1");
  caps.cub1 = capability("cub1");
  caps.cuu1 = capability("cuu1");
  caps.cud1 = capability("cud1");
  caps.cr = capability("cr");
  caps.home = capability("home");
  caps.clear = capability("clear");
  // Where the terminal driver turns LF into CR LF (or CR into LF), those do not just move.
  termios modes{};
  if (tcgetattr(STDOUT_FILENO, &modes) == 0 && (modes.c_oflag & OPOST) != 0) {
    if (caps.cud1 == "\n" && (modes.c_oflag & (ONLCR | ONLRET)) != 0) caps.cud1.clear();
    if (caps.cr == "\r" && (modes.c_oflag & OCRNL) != 0) caps.cr.clear();
  }
  caps.sgr0 = capability("sgr0");
  caps.bold = capability("bold");
  caps.rev = capability("rev");
  caps.op = capability("op");
  caps.smacs = capability("smacs");
  caps.rmacs = capability("rmacs");
  const int colours = has_colors() ? tigetnum("colors") : 0;
  caps.colours = colours >= 8 ? colours : 0;
  if (caps.colours > 0) {
    caps.setaf = one_param("setaf");
    caps.setab = one_param("setab");
    if (!caps.setaf || !caps.setab) caps.colours = 0;
  }
  if (caps.colours > 0) {
    caps.ansi_sgr = caps.setaf(1) == "\x1b[31m" && caps.setab(1) == "\x1b[41m" &&
                    (caps.colours < 16 || caps.setaf(9) == "\x1b[91m") && caps.sgr0.find("\x1b[") != std::string::npos &&
                    (caps.colours >= 16 || caps.bold == "\x1b[1m");
  }
  // Erasing paints the background in force only on terminals with back-colour erase.
  if (caps.colours > 0 && tigetflag("bce") > 0) caps.el = capability("el");
  const std::string csr = capability("csr");
  caps.ind = capability("ind");
  if (!csr.empty() && !caps.ind.empty()) caps.csr = [csr](int top, int bottom) { return with_params(csr, top, bottom); };
  caps.lines = LINES;
  caps.cols = COLS;
  caps.margin_glitch = tigetflag("am") > 0 && tigetflag("xenl") <= 0;
  return caps;
}

// How each code page 437 byte is sent: its glyph in UTF-8; where the locale is not UTF-8 a
// character of the locale, a line-drawing character, or an ASCII stand-in.
std::array<term_glyph, 256> terminal::make_glyphs() {
  const char* codeset = nl_langinfo(CODESET);
  utf8 = codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
  charset = {};
  charset.utf8 = utf8;
  std::array<term_glyph, 256> glyphs;
  if (utf8) {
    for (int b = 0; b < 256; ++b) glyphs[b].text = utf8_encode(cp437_unicode(static_cast<std::uint8_t>(b)));
    return glyphs;
  }
  for (int b = 0x80; b < 0x100; ++b) {
    const char ch = static_cast<char>(b);
    std::mbstate_t state{};
    wchar_t w = 0;
    if (std::mbrtowc(&w, &ch, 1, &state) == 1) charset.high[b - 0x80] = static_cast<char32_t>(w);
  }
  std::array<bool, 256> in_locale{};
  for (int b = 0; b < 256; ++b) {
    const char32_t u = cp437_unicode(static_cast<std::uint8_t>(b));
    term_glyph& g = glyphs[b];
    if (u >= 0x20 && u < 0x7F) {
      g.text = std::string(1, static_cast<char>(u));
      in_locale[b] = true;
      continue;
    }
    char out[MB_LEN_MAX];
    std::mbstate_t state{};
    const std::size_t n = u >= 0xA0 ? std::wcrtomb(out, static_cast<wchar_t>(u), &state) : static_cast<std::size_t>(-1);
    if (n != static_cast<std::size_t>(-1) && n > 0) {
      g.text.assign(out, n);
      in_locale[b] = true;
      continue;
    }
    g.text = std::string(1, cp437_ascii(static_cast<std::uint8_t>(b)));
  }
  const bool can_switch = !capability("smacs").empty() && !capability("rmacs").empty();
  for (const acs_entry& e : acs_entries) {
    if (in_locale[e.byte]) continue;
    const chtype v = NCURSES_ACS(e.code);
    const auto ch = static_cast<unsigned char>(v & A_CHARTEXT);
    if (ch < 0x20 || ch >= 0x7F) continue;
    const bool alt = (v & A_ALTCHARSET) != 0;
    if (alt && !can_switch) continue;
    glyphs[e.byte] = {std::string(1, static_cast<char>(ch)), alt};
  }
  return glyphs;
}

// A terminal too small for the screen shows one line asking for more room.
void terminal::show_request() {
  if (request_shown && request_lines == LINES && request_cols == COLS) return;
  request_shown = true;
  request_lines = LINES;
  request_cols = COLS;
  std::string text;
  if (COLS > 1 && LINES > 0) {
    text = enlarge_request(LINES, COLS);
    text.resize(std::min(text.size(), static_cast<std::size_t>(COLS - 1)));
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
  std::vector<term_writer::row> rows(static_cast<std::size_t>(layout.lines));
  for (int line = 0; line < layout.lines; ++line) rows[line] = m.cells[layout.row[line]];
  const int row = std::clamp(m.cur_y, 1, height) - 1;
  const int col = std::clamp(m.cur_x, 1, width) - 1;
  send(writer->frame(rows, std::max(line_of(layout, row), 0), col));
}

void terminal::follow_resize() {
  resized = 0;
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) resizeterm(size.ws_row, size.ws_col);
  // The terminal may have reflowed or dropped what it showed: draw everything again.
  writer->resize(LINES, COLS);
  request_shown = false;
  present();
}

// Stops the program as a terminal stop does, the terminal as it was before while stopped.
void terminal::stop_here() {
  suspend = 0;
  send(writer->reset());
  endwin();
  struct sigaction stop {}, ours {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGTSTP, &stop, &ours);
  raise(SIGTSTP);
  // Continued.
  sigaction(SIGTSTP, &ours, nullptr);
  wrefresh(stdscr);  // ncurses' modes and alternate screen again
  continued = 1;
}

void terminal::handle_events() {
  char sink[64];
  while (wake_read >= 0 && read(wake_read, sink, sizeof sink) > 0) {
  }
  if (stop_signal != 0) throw terminal_gone();
  if (suspend != 0) stop_here();
  if (continued != 0) {
    continued = 0;
    reset_prog_mode();
    writer->invalidate();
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
  if (!is_open) throw terminal_gone();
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
        if (!read_input()) throw terminal_gone();
        break;
    }
  }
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
