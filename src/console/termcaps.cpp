// The terminal's capabilities as the term_writer takes them, read from the terminfo entry
// ncurses has loaded, with their padding delays taken out.
#include "console/termcaps.h"

#include <termios.h>
#include <unistd.h>

// Last: ncurses' names must not leak into the headers above. No <term.h>: its capability
// macros (lines, columns...) would take over ordinary names.
#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <ncurses.h>

namespace console {

namespace {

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

}  // namespace

std::string capability(const char* name) {
  const char* s = tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
  return without_padding(s);
}

namespace {

// The capabilities taken as they are, and the moves with one parameter.
struct plain_cap {
  const char* name;
  std::string term_caps::*field;
};
constexpr plain_cap plain_caps[] = {
    {"cuf1", &term_caps::cuf1}, {"cub1", &term_caps::cub1},   {"cuu1", &term_caps::cuu1},
    {"cud1", &term_caps::cud1}, {"cr", &term_caps::cr},       {"home", &term_caps::home},
    {"clear", &term_caps::clear}, {"sgr0", &term_caps::sgr0}, {"bold", &term_caps::bold},
    {"rev", &term_caps::rev},   {"op", &term_caps::op},       {"smacs", &term_caps::smacs},
    {"rmacs", &term_caps::rmacs}, {"ind", &term_caps::ind},   {"ri", &term_caps::ri},
    {"il1", &term_caps::il1},   {"dl1", &term_caps::dl1},
};

struct move_cap {
  const char* name;
  std::function<std::string(int)> term_caps::*field;
};
constexpr move_cap move_caps[] = {{"cuf", &term_caps::cuf}, {"cub", &term_caps::cub},   {"cuu", &term_caps::cuu},
                                  {"cud", &term_caps::cud}, {"indn", &term_caps::indn}, {"rin", &term_caps::rin},
                                  {"il", &term_caps::il},   {"dl", &term_caps::dl}};

}  // namespace

term_caps read_caps() {
  term_caps caps;
  const std::string cup = capability("cup");
  caps.cup = [cup](int line, int col) { return with_params(cup, line, col); };
  for (const move_cap& c : move_caps) caps.*c.field = one_param(c.name);
  for (const plain_cap& c : plain_caps) caps.*c.field = capability(c.name);
  // Where the terminal driver turns LF into CR LF (or CR into LF), those do not just move.
  termios modes{};
  if (tcgetattr(STDOUT_FILENO, &modes) == 0 && (modes.c_oflag & OPOST) != 0) {
    if (caps.cud1 == "\n" && (modes.c_oflag & (ONLCR | ONLRET)) != 0) caps.cud1.clear();
    if (caps.cr == "\r" && (modes.c_oflag & OCRNL) != 0) caps.cr.clear();
  }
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
  if (!csr.empty()) caps.csr = [csr](int top, int bottom) { return with_params(csr, top, bottom); };
  caps.lines = LINES;
  caps.cols = COLS;
  caps.margin_glitch = tigetflag("am") > 0 && tigetflag("xenl") <= 0;
  return caps;
}

}  // namespace console
