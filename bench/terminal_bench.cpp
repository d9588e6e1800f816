// The program on a real terminal (a pseudo-terminal read through a terminal emulator), with
// vim -u NONE -N (and nano, for Esc and the keys end to end) measured in the same run:
//   bytes written for single keys (typing, moving the cursor, the command line, walking); the
//   description editor's keys against vim with its ruler on (-c 'set ruler'), as that editor
//   shows the cursor's row and column on its frame line, and against plain vim beside it;
//   start-up time to the first prompt against vim's time to its first screen;
//   peak resident memory with the largest zone loaded against the zone file's size;
//   opening and saving against cat and vim;
//   every kind of key end to end, as a user waits for it (the escape delay included), on a
//   terminal without the kitty keyboard protocol and on one that answers its query.
//
// Usage: bench_terminal <quelmar binary> [<vim binary> [<nano binary>]]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "figures.h"
#include "ptyrun.h"
#include "zonegen.h"

namespace {

using bench::ptyrun;
using std::chrono::milliseconds;
using steady = std::chrono::steady_clock;

// A scratch directory removed at the end.
class scratch {
 public:
  scratch() {
    char tmpl[] = "/tmp/quelmar-bench-term-XXXXXX";
    if (mkdtemp(tmpl) == nullptr) std::abort();
    dir = tmpl;
  }
  ~scratch() { std::filesystem::remove_all(dir); }
  void write(const std::string& name, const std::string& text) const {
    std::ofstream(dir + "/" + name, std::ios::binary) << text;
  }
  std::string dir;
};

// The room description lines used both in the zone and in the file vim edits: short lines,
// so that typing at the start of one changes that line only.
const char* const desclines[] = {
    "A narrow stair of worn granite climbs",
    "into the dark. Cold water drips from",
    "iron chains into deep black pools.",
    "Moss glitters faintly under the arches.",
};
constexpr int desccount = 4;

std::string smallzone() {
  std::string z;
  for (int r = 0; r < 3; ++r) {
    z += "#" + std::to_string(3000 + r) + "\n";
    z += "The Granite Stair " + std::to_string(r) + "~\n";
    for (int l = 0; l < desccount; ++l) z += std::string(l == 1 ? "&Y" : "") + desclines[l] + (l == 1 ? "&C" : "") + "\n";
    z += "~\n30 ad 1\n";
    z += "D0\nThe stair goes on &Wnorth&w.\n~\ndoor gate~\n1 3001 " + std::to_string(3000 + (r + 1) % 3) + "\n";
    z += "D2\nThe stair goes back south.\n~\n~\n0 0 " + std::to_string(3000 + (r + 2) % 3) + "\n";
    z += "E\nmoss~\nThe moss is &Gbright green&w.\n~\n";
    z += "S\n";
  }
  z += "$\n";
  return z;
}

// A description of 18 lines of different words for the moves that scroll the description
// editor's view (7 rows) and insert a row (the image holds 20); vim edits the same lines, three
// times over, so that its window (23 rows) scrolls as well.
constexpr int longcount = 18;
std::string longline(int l) {
  static const char* const words[] = {"granite", "moss", "iron", "lantern", "arch", "cold", "water", "chains",
                                      "stair", "pools", "beams", "runes", "deep", "old", "black", "glitters"};
  std::string line;
  for (int k = 0; k < 6; ++k) line += std::string(k ? " " : "") + words[(l * 5 + k * 3) % 16];
  return line + ".";
}

std::string longzone() {
  std::string z = "#3003\nThe Long Hall~\n";
  for (int l = 0; l < longcount; ++l) z += longline(l) + "\n";
  return z + "~\n30 ad 1\nS\n$\n";
}

std::string longvimfile() {
  std::string t;
  for (int copy = 0; copy < 3; ++copy)
    for (int l = 0; l < longcount; ++l) t += longline(l) + "\n";
  return t;
}

std::string vimfile() {
  std::string t;
  for (int l = 0; l < desccount; ++l) t += std::string(desclines[l]) + "\n";
  return t + "\n";
}

struct keycost {
  std::size_t bytes = 0;
  int cells = 0;  // cells that look different afterwards
  bool redraw = false;
  bool ok = false;  // the key did what it should
  int keys = 0;

  // A key pressed several times: the costs add up.
  keycost& operator+=(const keycost& k) {
    bytes += k.bytes;
    cells += k.cells;
    redraw = redraw || k.redraw;
    ok = (keys == 0 || ok) && k.ok;
    ++keys;
    return *this;
  }
};

// Sends the key, waits for the output to settle and counts what came.
keycost press(ptyrun& p, const std::string& keybytes, const std::function<bool()>& check) {
  p.settle(milliseconds(100));
  const auto before = p.snapshot();
  const std::size_t from = p.received().size();
  p.send(keybytes);
  p.settle();
  keycost k;
  k.bytes = p.received().size() - from;
  k.cells = bench::changedcells(before, p.snapshot());
  k.redraw = bench::erasesdisplay(std::string_view(p.received()).substr(from)) || k.bytes >= 2000;
  k.ok = check();
  if (std::getenv("QUELMAR_BENCH_DEBUG") != nullptr) {
    std::string shownbytes;
    for (unsigned char c : p.received().substr(from)) {
      char hex[8];
      std::snprintf(hex, sizeof hex, c < 32 || c > 126 ? "\\x%02x" : "%c", c);
      shownbytes += hex;
    }
    std::fprintf(stderr, "[%zu bytes, %d cells] %s\n", k.bytes, k.cells, shownbytes.c_str());
  }
  return k;
}

struct quelmarcosts {
  keycost typestart, move, down, typeempty, cmdchar, walk;
  keycost backspace, ins, cmdbackspace, menudown, menuup;  // more keys that change a few cells
  keycost scrollup, enter0;  // the view scrolled back one row; a row inserted
  bool reached = false;
};

// Starts the program on the zone in the working directory in `room` and waits for `shown`
// (the room display scrolls a long description's first lines away).
bool startin(ptyrun& p, const std::string& room, const std::string& shown) {
  if (!p.waitfor("Edit zone: ")) return false;
  p.send("30\r");
  if (!p.waitfor("Start in what room?")) return false;
  p.send(room + "\r");
  return p.waitfor(shown);
}

// From the command screen into the description editor of the room: the cursor on cell 0.
bool intodescription(ptyrun& p) {
  p.send("edit\r");
  if (!p.waitfor("Room number")) return false;
  p.send(p.cursorkey('B'));
  p.send(p.cursorkey('B'));
  p.send("\r");
  return p.waituntil([&] { return p.cursor() == std::make_pair(1, 16); }, milliseconds(3000));
}

// The description editor's view scrolled back one row, and Enter at column 0 of a row in the
// middle of the view.
void measureview(const std::string& binary, quelmarcosts& q) {
  scratch s;
  s.write("30.wld", longzone());
  ptyrun p({binary}, s.dir);
  if (!startin(p, "3003", "Exits:") || !intodescription(p)) {
    q.reached = false;
    if (std::getenv("QUELMAR_BENCH_DEBUG") != nullptr)
      for (int r = 1; r <= 25; ++r) std::fprintf(stderr, "%2d|%s|\n", r, p.row(r).c_str());
    return;
  }
  // Row 10, the view on rows 4-10; up to row 4, the view's top.
  for (int i = 0; i < 10; ++i) press(p, p.cursorkey('B'), [] { return true; });
  for (int i = 0; i < 6; ++i) press(p, p.cursorkey('A'), [] { return true; });
  q.scrollup = press(p, p.cursorkey('A'), [&] { return p.row(16).rfind(longline(3), 0) == 0 && p.row(22).rfind(longline(9), 0) == 0; });
  press(p, p.cursorkey('B'), [] { return true; });
  press(p, p.cursorkey('B'), [] { return true; });
  q.enter0 = press(p, "\r", [&] {
    return p.row(18).find_first_not_of(' ') == std::string::npos && p.row(19).rfind(longline(5), 0) == 0 &&
           p.cursor() == std::make_pair(1, 19);
  });
}

quelmarcosts measurequelmar(const std::string& binary) {
  quelmarcosts q;
  scratch s;
  s.write("30.wld", smallzone());
  ptyrun p({binary}, s.dir);
  if (!startin(p, "3000", "The Granite Stair 0")) return q;

  q.cmdchar = press(p, "l", [&] { return p.row(p.cursor().second).find(">l") != std::string::npos; });
  q.cmdbackspace = press(p, "\x7f", [&] { return p.row(p.cursor().second).find(">l") == std::string::npos; });
  press(p, "n", [] { return true; });
  q.walk = press(p, "\r", [&] { return p.contains("The Granite Stair 1"); });

  p.send("edit\r");
  if (!p.waitfor("Room number")) return q;
  q.menudown = press(p, p.cursorkey('B'), [&] { return p.cursor() == std::make_pair(3, 5); });
  q.menuup = press(p, p.cursorkey('A'), [&] { return p.cursor() == std::make_pair(3, 4); });
  press(p, p.cursorkey('B'), [] { return true; });
  press(p, p.cursorkey('B'), [] { return true; });
  press(p, "\r", [] { return true; });
  // The description editor: its view is screen rows 16-22, the cursor on cell 0.
  if (!p.waituntil([&] { return p.cursor() == std::make_pair(1, 16); }, milliseconds(3000))) return q;
  q.typestart = press(p, "x", [&] { return p.row(16).rfind(std::string("x") + desclines[0], 0) == 0; });
  q.move = press(p, p.cursorkey('C'), [&] { return p.cursor() == std::make_pair(3, 16); });
  for (int l = 0; l < desccount; ++l) q.down += press(p, p.cursorkey('B'), [&] { return p.cursor() == std::make_pair(3, 17 + l); });
  q.typeempty = press(p, "y", [&] { return p.row(16 + desccount).substr(0, 3) == "  y"; });
  q.backspace = press(p, "\x7f", [&] { return p.row(16 + desccount).substr(0, 3) == "   "; });
  q.ins = press(p, "\x1b[2~", [&] { return p.glyph(78, 23) == 'I'; });
  q.reached = true;
  measureview(binary, q);
  return q;
}

struct vimcosts {
  keycost typestart, move, down, typeempty;
  keycost scrollup, enter0;
  bool reached = false;
};

// vim on a file, with no settings, its ruler (the cursor's line and column on the last line)
// on or off.
std::vector<std::string> vimargs(const std::string& vim, bool ruler, const std::string& file) {
  std::vector<std::string> argv{vim, "-u", "NONE", "-N"};
  if (ruler) argv.insert(argv.end(), {"-c", "set ruler"});
  argv.push_back(file);
  return argv;
}

// vim's window scrolled back one line at its top (the fourth long line of the second copy
// comes in), then Enter at column 0 two lines further down, in insert mode.
void measurevimview(const std::string& vim, bool ruler, vimcosts& v) {
  scratch s;
  s.write("hall.txt", longvimfile());
  ptyrun p(vimargs(vim, ruler, "hall.txt"), s.dir);
  if (!p.waitfor("\"hall.txt\" " + std::to_string(3 * longcount) + "L")) {
    v.reached = false;
    return;
  }
  press(p, std::to_string(longcount + 5) + "Gzt", [&] { return p.row(1).rfind(longline(4), 0) == 0; });
  press(p, "i", [&] { return p.contains("-- INSERT --"); });
  v.scrollup = press(p, p.cursorkey('A'), [&] { return p.row(1).rfind(longline(3), 0) == 0 && p.cursor() == std::make_pair(1, 1); });
  press(p, p.cursorkey('B'), [] { return true; });
  press(p, p.cursorkey('B'), [] { return true; });
  v.enter0 = press(p, "\r", [&] {
    return p.row(3).find_first_not_of(' ') == std::string::npos && p.row(4).rfind(longline(5), 0) == 0 &&
           p.cursor() == std::make_pair(1, 4);
  });
}

vimcosts measurevim(const std::string& vim, bool ruler) {
  vimcosts v;
  scratch s;
  s.write("room.txt", vimfile());
  ptyrun p(vimargs(vim, ruler, "room.txt"), s.dir);
  if (!p.waitfor("\"room.txt\" 5L")) return v;
  press(p, "i", [&] { return p.contains("-- INSERT --"); });
  v.typestart = press(p, "x", [&] { return p.row(1).rfind(std::string("x") + desclines[0], 0) == 0; });
  v.move = press(p, p.cursorkey('C'), [&] { return p.cursor() == std::make_pair(3, 1); });
  for (int l = 0; l < desccount; ++l) v.down += press(p, p.cursorkey('B'), [&] { return p.cursor().second == 2 + l; });
  v.typeempty = press(p, "y", [&] { return p.row(1 + desccount).substr(0, 1) == "y"; });
  v.reached = true;
  measurevimview(vim, ruler, v);
  return v;
}

// A key's bytes and cells; with vim's for the same key, the ratio and the verdict against
// `judge` (vim with its ruler), plain vim's bytes and ratio beside them.
void printkey(const char* label, const keycost& k, const keycost* judge, const keycost* plain = nullptr) {
  std::printf("    %-44s %6zu %6d", label, k.bytes, k.cells);
  auto ratio = [&](const keycost& v) { return v.bytes ? double(k.bytes) / double(v.bytes) : 0.0; };
  if (judge != nullptr)
    std::printf(" %6zu %6d %7.2fx  %-6s", judge->bytes, judge->cells, ratio(*judge),
                k.ok && judge->ok && k.bytes <= judge->bytes && !k.redraw ? "met" : "MISSED");
  else
    std::printf(" %6s %6s %8s  %s", "", "", "", k.redraw ? "full redraw" : "no redraw");
  if (plain != nullptr) std::printf(" %6zu %7.2fx", plain->bytes, ratio(*plain));
  if (!k.ok) std::printf("  (key did not act as expected)");
  std::printf("\n");
}

// --- start-up ---

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Each run in a directory of its own: a killed vim leaves its swap file behind, and the next
// one would open with a warning about it.
double timeto(const std::vector<std::string>& argv, const std::string& text) {
  scratch s;
  s.write("room.txt", vimfile());
  const auto t0 = steady::now();
  ptyrun p(argv, s.dir);
  const bool seen = p.waitfor(text);
  const auto t1 = steady::now();
  return seen ? std::chrono::duration<double>(t1 - t0).count() : -1;
}

// --- memory ---

struct residence {
  long peak = -1, now = -1;  // KiB: VmHWM, VmRSS
};

// The program's memory with the zone loaded and its first room shown.
residence residentwith(const std::string& binary, const std::string& zonetext) {
  scratch s;
  s.write("30.wld", zonetext);
  ptyrun p({binary, "30"}, s.dir);
  residence r;
  if (!p.waitfor("Start in what room?", milliseconds(30000))) return r;
  p.send("3000\r");
  // The room display ends with its exits (the name may have scrolled away by then).
  if (!p.waitfor("Exits:", milliseconds(30000))) {
    if (std::getenv("QUELMAR_BENCH_DEBUG") != nullptr)
      for (int row = 1; row <= 25; ++row) std::fprintf(stderr, "%2d|%s|\n", row, p.row(row).c_str());
    return r;
  }
  p.settle(milliseconds(100));
  r.peak = p.peakresident();
  r.now = p.resident();
  return r;
}

// vim's memory with the same file open.
residence vimresidentwith(const std::string& vim, const std::string& text) {
  scratch s;
  s.write("30.wld", text);
  ptyrun p({vim, "-u", "NONE", "-N", "30.wld"}, s.dir);
  residence r;
  if (!p.waitfor("\"30.wld\"", milliseconds(30000))) return r;
  p.settle(milliseconds(100));
  r.peak = p.peakresident();
  r.now = p.resident();
  return r;
}

// --- opening and saving ---

// The zones the opening and saving figures use: generated ones of about 10 KB to 6 MB, and the
// largest in tbaMUD's form.
struct sizedzone {
  std::string label;
  std::string text;
};

std::vector<sizedzone> sizedzones() {
  std::vector<sizedzone> zones;
  auto add = [&](const std::string& label, bench::zoneshape shape) {
    std::string text = bench::makezone(shape);
    char size[32];
    std::snprintf(size, sizeof size, "%.0f KB", static_cast<double>(text.size()) / 1000);
    zones.push_back({label + ", " + size, std::move(text)});
  };
  bench::zoneshape small;
  small.rooms = 1;
  small.roomlines = 6;
  small.exitlines = small.extralines = 3;
  add("1 room", small);
  bench::zoneshape some;
  some.rooms = 3;
  add("3 rooms", some);
  bench::zoneshape many;
  many.rooms = 33;
  add("33 rooms", many);
  add("200 rooms", bench::largestzone());
  add("200 rooms, tbaMUD's form", bench::largesttbamudzone());
  return zones;
}

// From the start of `quelmar 30` to the start-room prompt.
double opentoprompt(const std::string& quelmar, const std::string& text) {
  scratch s;
  s.write("30.wld", text);
  const auto t0 = steady::now();
  ptyrun p({quelmar, "30"}, s.dir);
  const bool seen = p.waitfor("Start in what room?", milliseconds(30000));
  const auto t1 = steady::now();
  return seen ? std::chrono::duration<double>(t1 - t0).count() : -1;
}

// From the start of vim on the file to its first screen with the file read.
double vimopen(const std::string& vim, const std::string& text) {
  scratch s;
  s.write("30.wld", text);
  const auto t0 = steady::now();
  ptyrun p({vim, "-u", "NONE", "-N", "30.wld"}, s.dir);
  // The file's name alone may show before the reading is done; its size in bytes after it.
  const bool seen = p.waitfor(", " + std::to_string(text.size()) + "B", milliseconds(30000));
  const auto t1 = steady::now();
  return seen ? std::chrono::duration<double>(t1 - t0).count() : -1;
}

double catfile(const std::string& text) {
  scratch s;
  s.write("30.wld", text);
  return bench::runtoend({"/bin/cat", "30.wld"}, s.dir);
}

// A whole run that only saves: the zone opened, the first room shown, quit, saved, ended;
// each answer typed as soon as its question shows.
double openquitsave(const std::string& quelmar, const std::string& text) {
  scratch s;
  s.write("30.wld", text);
  const auto t0 = steady::now();
  ptyrun p({quelmar, "30"}, s.dir);
  if (!p.waitfor("Start in what room?", milliseconds(30000))) return -1;
  p.send("3000\r");
  if (!p.waitfor("Exits:", milliseconds(30000))) return -1;
  p.send("quit\r");
  if (!p.waitfor("Are you sure you want to quit")) return -1;
  p.send("y");
  if (!p.waitfor("Do you want to save")) return -1;
  p.send("y");
  if (!p.waitfor("Free memory on heap after", milliseconds(30000))) return -1;
  p.send("x");
  if (!p.waitexit()) return -1;
  const auto t1 = steady::now();
  return std::chrono::duration<double>(t1 - t0).count();
}

double vimwriteback(const std::string& vim, const std::string& text) {
  scratch s;
  s.write("30.wld", text);
  return bench::runtoend({vim, "-u", "NONE", "-N", "-es", "-c", "wq", "30.wld"}, s.dir);
}

// --- keys end to end ---

// The time from a key's bytes sent to the last byte the program wrote for it, as a user
// waits for it: sent once the program has been quiet a while, acted on when `done` holds,
// ended by the last bytes that came before the output was quiet again; -1 when it did not
// act.
double keytime(ptyrun& p, const std::string& bytes, const std::function<bool()>& done) {
  p.settle(milliseconds(10));
  const auto t0 = steady::now();
  p.send(bytes);
  if (!p.waituntil(done, milliseconds(5000))) return -1;
  p.settle(milliseconds(10));
  return std::chrono::duration<double>(p.lastoutput() - t0).count();
}

using keytimes = std::map<std::string, std::vector<double>>;

// A press that did not act is counted under "" instead.
void timed(keytimes& t, const std::string& label, double seconds) {
  t[seconds > 0 ? label : std::string()].push_back(seconds);
}

// Each kind of key of the command screen, the room editor and the description editor, once a
// round; Esc as the terminal sends it (the keyboard protocol's form where it was answered).
class quelmarkeys {
 public:
  quelmarkeys(const std::string& binary, bool protocol) {
    s.write("30.wld", smallzone());
    p = std::make_unique<ptyrun>(std::vector<std::string>{binary}, s.dir, 80, 25, protocol);
    ok = startin(*p, "3000", "The Granite Stair 0");
  }
  bool round(keytimes& t) {
    ptyrun& p = *this->p;
    ok = ok && keys(p, t);
    return ok;
  }

 private:
  bool keys(ptyrun& p, keytimes& t) const {
    const int prompt = p.cursor().second;
    timed(t, "command line: a character", keytime(p, "l", [&] { return p.row(prompt).find(">l") != std::string::npos; }));
    timed(t, "command line: Backspace", keytime(p, "\x7f", [&] { return p.row(prompt).find(">l") == std::string::npos; }));
    p.send("n");
    timed(t, "walking into a room (Enter after \"n\")", keytime(p, "\r", [&] { return p.contains("The Granite Stair 1"); }));
    p.send("s\r");
    if (!p.waitfor("The Granite Stair 0")) return false;
    timed(t, "F3: the room editor", keytime(p, "\x1bOR", [&] { return p.contains("Room number"); }));
    timed(t, "room editor menu: Down", keytime(p, p.cursorkey('B'), [&] { return p.cursor() == std::make_pair(3, 5); }));
    timed(t, "room editor menu: Up", keytime(p, p.cursorkey('A'), [&] { return p.cursor() == std::make_pair(3, 4); }));
    p.send(p.cursorkey('B') + p.cursorkey('B') + "\r");
    if (!p.waituntil([&] { return p.cursor() == std::make_pair(1, 16); }, milliseconds(3000))) return false;
    timed(t, "description editor: a character",
          keytime(p, "x", [&] { return p.row(16).rfind(std::string("x") + desclines[0], 0) == 0; }));
    timed(t, "description editor: Backspace", keytime(p, "\x7f", [&] { return p.row(16).rfind(desclines[0], 0) == 0; }));
    timed(t, "description editor: cursor down", keytime(p, p.cursorkey('B'), [&] { return p.cursor() == std::make_pair(1, 17); }));
    timed(t, "description editor: cursor up", keytime(p, p.cursorkey('A'), [&] { return p.cursor() == std::make_pair(1, 16); }));
    timed(t, "Esc: the description editor left", keytime(p, p.esckey(), [&] { return p.cursor() == std::make_pair(3, 6); }));
    timed(t, "Esc: the room editor left", keytime(p, p.esckey(), [&] { return !p.contains("Room number"); }));
    return true;
  }

  scratch s;
  std::unique_ptr<ptyrun> p;
  bool ok = false;
};

// vim -u NONE -N: insert mode and out, a character, Backspace, cursor down and up in it; a
// page forward in normal mode (the window drawn anew), then back to the top.
class vimkeys {
 public:
  explicit vimkeys(const std::string& vim) {
    s.write("hall.txt", longvimfile());
    p = std::make_unique<ptyrun>(std::vector<std::string>{vim, "-u", "NONE", "-N", "hall.txt"}, s.dir);
    ok = p->waitfor("\"hall.txt\" " + std::to_string(3 * longcount) + "L");
  }
  bool round(keytimes& t) {
    if (!ok) return false;
    ptyrun& p = *this->p;
    timed(t, "i: insert mode", keytime(p, "i", [&] { return p.contains("-- INSERT --"); }));
    const std::string first = p.row(1);
    timed(t, "a character", keytime(p, "x", [&] { return p.row(1) == "x" + first.substr(0, first.size() - 1); }));
    timed(t, "Backspace", keytime(p, "\x7f", [&] { return p.row(1) == first; }));
    timed(t, "cursor down", keytime(p, p.cursorkey('B'), [&] { return p.cursor().second == 2; }));
    timed(t, "cursor up", keytime(p, p.cursorkey('A'), [&] { return p.cursor().second == 1; }));
    timed(t, "Esc", keytime(p, "\x1b", [&] { return !p.contains("-- INSERT --"); }));
    timed(t, "Ctrl+F: the next page", keytime(p, "\x06", [&] { return p.row(1) != first; }));
    p.send("gg");
    ok = p.waituntil([&] { return p.row(1) == first && p.cursor() == std::make_pair(1, 1); }, milliseconds(3000));
    return ok;
  }

 private:
  scratch s;
  std::unique_ptr<ptyrun> p;
  bool ok = false;
};

// nano: a character, Backspace, cursor down and up; Esc at the search prompt (it waits to
// see whether a key follows, then puts the cursor back).
class nanokeys {
 public:
  explicit nanokeys(const std::string& nano) {
    s.write("hall.txt", longvimfile());
    p = std::make_unique<ptyrun>(std::vector<std::string>{nano, "--ignorercfiles", "hall.txt"}, s.dir);
    ok = p->waitfor(longline(0));
    row = p->cursor().second;
    line = p->row(row);
  }
  bool round(keytimes& t) {
    if (!ok) return false;
    ptyrun& p = *this->p;
    timed(t, "a character", keytime(p, "x", [&] { return p.row(row).rfind("x" + longline(0), 0) == 0; }));
    timed(t, "Backspace", keytime(p, "\x7f", [&] { return p.row(row) == line; }));
    timed(t, "cursor down", keytime(p, p.cursorkey('B'), [&] { return p.cursor().second == row + 1; }));
    timed(t, "cursor up", keytime(p, p.cursorkey('A'), [&] { return p.cursor().second == row; }));
    p.send("\x17");  // ^W: the search prompt
    ok = p.waitfor("Search");
    const std::size_t before = p.received().size();
    if (ok) timed(t, "Esc", keytime(p, "\x1b", [&] { return p.received().size() > before; }));
    p.send("\x03");  // ^C: the prompt cancelled
    ok = ok && p.waituntil([&] { return !p.contains("Search"); }, milliseconds(3000));
    return ok;
  }

 private:
  scratch s;
  std::unique_ptr<ptyrun> p;
  bool ok = false;
  int row = 0;
  std::string line;
};

// The floor: a byte sent and echoed at once by cat in raw mode, the pseudo-terminal's round
// trip, which every key pays.
class echokeys {
 public:
  echokeys() {
    p = std::make_unique<ptyrun>(std::vector<std::string>{"/bin/sh", "-c", "stty raw -echo; echo ready; exec cat"}, s.dir);
    ok = p->waitfor("ready");
  }
  bool round(keytimes& t) {
    if (!ok) return false;
    const std::size_t before = p->received().size();
    timed(t, "echo", keytime(*p, "q", [&] { return p->received().size() > before; }));
    return true;
  }

 private:
  scratch s;
  std::unique_ptr<ptyrun> p;
  bool ok = false;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <quelmar binary> [<vim binary> [<nano binary>]]\n", argv[0]);
    return 2;
  }
  const std::string quelmar = std::filesystem::absolute(argv[1]).string();
  const std::string vim = argc > 2 ? argv[2] : "/usr/bin/vim";
  const bool havevim = access(vim.c_str(), X_OK) == 0;
  const std::string nano = argc > 3 ? argv[3] : "/usr/bin/nano";
  const bool havenano = access(nano.c_str(), X_OK) == 0;

  // Figure 10 is "0".
  const char* chosen = std::getenv("QUELMAR_BENCH_FIGURES");
  const std::string figures = chosen != nullptr ? chosen : "345890";
  auto wanted = [&](char f) { return figures.find(f) != std::string::npos; };

  // Figure 3.
  if (wanted('3')) {
  const quelmarcosts q = measurequelmar(quelmar);
  // The description editor shows the cursor's row and column on its frame line: its keys are
  // judged against vim showing its ruler, plain vim's figures beside them.
  vimcosts v, vr;
  if (havevim) {
    v = measurevim(vim, false);
    vr = measurevim(vim, true);
  }
  std::printf("Figure 3. Bytes to the terminal (80 x 25, TERM=xterm-256color); the description editor, which shows the\n"
              "  cursor's row and column, against vim -u NONE -N -c 'set ruler', which shows its ruler, and beside it\n"
              "  plain vim -u NONE -N, which shows no position\n");
  if (!q.reached) std::printf("  the program did not reach the description editor; figures below are incomplete\n");
  if (havevim && (!v.reached || !vr.reached)) std::printf("  vim did not reach insert mode; its figures are incomplete\n");
  std::printf("    %-44s %6s %6s %6s %6s %8s  %-6s %6s %8s\n", "", "bytes", "cells", "ruler", "cells", "ratio", "<= vim",
              "vim", "ratio");
  auto desckey = [&](const char* label, const keycost& k, keycost vimcosts::*key) {
    printkey(label, k, havevim ? &(vr.*key) : nullptr, havevim ? &(v.*key) : nullptr);
  };
  desckey("description editor: type at the start of a row", q.typestart, &vimcosts::typestart);
  desckey("description editor: type on an empty row", q.typeempty, &vimcosts::typeempty);
  desckey("description editor: cursor right", q.move, &vimcosts::move);
  desckey("description editor: cursor down, 4 times", q.down, &vimcosts::down);
  desckey("description editor: Up that scrolls the view", q.scrollup, &vimcosts::scrollup);
  desckey("description editor: Enter at column 0", q.enter0, &vimcosts::enter0);
  printkey("command line: one character", q.cmdchar, nullptr);
  std::printf("  other keys that change a few cells:\n");
  printkey("description editor: Backspace", q.backspace, nullptr);
  printkey("description editor: Ins (the mode letter)", q.ins, nullptr);
  printkey("command line: Backspace", q.cmdbackspace, nullptr);
  printkey("room editor menu: Down", q.menudown, nullptr);
  printkey("room editor menu: Up", q.menuup, nullptr);
  const bool noredraw = !q.typestart.redraw && !q.typeempty.redraw && !q.move.redraw && !q.down.redraw &&
                        !q.cmdchar.redraw && !q.backspace.redraw && !q.ins.redraw && !q.cmdbackspace.redraw &&
                        !q.menudown.redraw && !q.menuup.redraw && !q.scrollup.redraw && !q.enter0.redraw;
  std::printf("  no key that changes a few cells redraws the whole screen: %s\n", noredraw && q.reached ? "met" : "MISSED");
  std::printf("  a full room display:\n");
  printkey("walking into a room (Enter after \"n\")", q.walk, nullptr);
  std::printf("  (cells: screen cells that look different after the key; a full redraw is an erase of the display\n"
              "   or 2000 bytes or more, one per cell of the screen)\n");
  }

  // Figure 4.
  if (wanted('4')) {
    std::printf("\n");
    std::vector<double> tq, tv, ratios;
    const int runs = 21;
    bool seen = true;
    for (int i = 0; i < runs; ++i) {
      const double q1 = timeto({quelmar}, "Edit zone: ");
      const double v1 = havevim ? timeto({vim, "-u", "NONE", "-N", "room.txt"}, "\"room.txt\" 5L") : 0;
      seen = seen && q1 > 0 && (!havevim || v1 > 0);
      tq.push_back(q1);
      tv.push_back(v1);
      if (v1 > 0) ratios.push_back(q1 / v1);
    }
    std::printf("Figure 4. Start-up, %d runs of each in turn; medians\n", runs);
    if (!seen) std::printf("  a run did not reach its first screen in time\n");
    std::printf("    %-44s %10.2f ms\n", "quelmar to \"Edit zone: \" on the screen", median(tq) * 1e3);
    if (havevim) {
      const double r = median(ratios);
      std::printf("    %-44s %10.2f ms\n", "vim -u NONE -N room.txt to its first screen", median(tv) * 1e3);
      std::printf("    %-44s %10.2fx  target <= 1x: %s\n", "ratio (median of the runs' ratios)", r,
                  seen && r <= 1 ? "met" : "MISSED");
    }
  }

  // Figure 5.
  if (wanted('5')) {
    std::printf("\n");
    bench::zoneshape tinyshape;
    tinyshape.rooms = 1;
    tinyshape.roomlines = tinyshape.exitlines = tinyshape.extralines = 1;
    const std::string tiny = bench::makezone(tinyshape);
    std::vector<double> basepeak, basenow, vimbasepeak;
    for (int i = 0; i < 3; ++i) {
      const residence b = residentwith(quelmar, tiny);
      basepeak.push_back(static_cast<double>(b.peak));
      basenow.push_back(static_cast<double>(b.now));
      if (havevim) vimbasepeak.push_back(static_cast<double>(vimresidentwith(vim, tiny).peak));
    }
    std::printf("Figure 5. Resident memory with the zone loaded and its first room shown, above the program with a\n"
                "  one-room zone (%.0f KiB at its peak, %.0f KiB after), as a multiple of the file's size; vim -u NONE -N with\n"
                "  the same file, above vim with the one-room file, beside it; medians of 3 runs\n",
                median(basepeak), median(basenow));
    std::printf("    %-44s %9s %9s %9s  %s\n", "", "peak", "after", "vim peak", "target: peak <= 1.5x, after <= 1.2x");
    for (const auto& [label, zonetext] :
         {std::pair{"the largest zone (200 rooms)", bench::makezone(bench::largestzone())},
          std::pair{"the largest in tbaMUD's form", bench::makezone(bench::largesttbamudzone())}}) {
      std::vector<double> peak, now, vimpeak;
      for (int i = 0; i < 3; ++i) {
        const residence r = residentwith(quelmar, zonetext);
        peak.push_back(static_cast<double>(r.peak));
        now.push_back(static_cast<double>(r.now));
        if (havevim) vimpeak.push_back(static_cast<double>(vimresidentwith(vim, zonetext).peak));
      }
      const double filekb = static_cast<double>(zonetext.size()) / 1024;
      const double p = (median(peak) - median(basepeak)) / filekb, a = (median(now) - median(basenow)) / filekb;
      const double v = havevim ? (median(vimpeak) - median(vimbasepeak)) / filekb : 0;
      std::printf("    %-44s %8.2fx %8.2fx %8.2fx  %s\n", (std::string(label) + ", " + std::to_string(zonetext.size() / 1000) + " KB").c_str(),
                  p, a, v, bench::verdict(median(peak) > 0 && p <= 1.5 && a <= 1.2));
    }
  }

  // Figure 8.
  if (wanted('8')) {
    std::printf("\n");
    const int runs = 7;
    std::printf("Figure 8. Opening a zone: quelmar 30 from its start to the start-room prompt, against cat of the same\n"
                "  file (to /dev/null) and vim -u NONE -N to its first screen with the file read; %d runs each in turn,\n"
                "  medians of the runs' ratios\n", runs);
    std::printf("    %-40s %9s %9s %9s %8s %8s  %s\n", "", "quelmar", "cat", "vim", "/ cat", "/ vim", "target <= 2x cat, <= 1x vim");
    for (const sizedzone& z : sizedzones()) {
      std::vector<double> tq, tc, tv, rc, rv;
      for (int i = 0; i < runs; ++i) {
        const double q = opentoprompt(quelmar, z.text), c = catfile(z.text), v = havevim ? vimopen(vim, z.text) : 0;
        tq.push_back(q);
        tc.push_back(c);
        tv.push_back(v);
        if (q > 0 && c > 0) rc.push_back(q / c);
        if (q > 0 && v > 0) rv.push_back(q / v);
      }
      const double byc = median(rc), byv = median(rv);
      std::printf("    %-40s %9s %9s %9s %7.2fx %7.2fx  %s\n", z.label.c_str(), bench::duration(median(tq)).c_str(),
                  bench::duration(median(tc)).c_str(), bench::duration(median(tv)).c_str(), byc, byv,
                  bench::verdict(rc.size() == runs && byc <= 2 && (!havevim || (rv.size() == runs && byv <= 1))));
    }
  }

  // Figure 9.
  if (wanted('9') && havevim) {
    std::printf("\n");
    const int runs = 7;
    std::printf("Figure 9. A run that opens a zone, shows its first room, quits and saves, each answer typed as soon as\n"
                "  its question shows, against vim -u NONE -N -es -c wq on the same file; %d runs each in turn, medians\n"
                "  of the runs' ratios\n", runs);
    std::printf("    %-40s %9s %9s %8s  %s\n", "", "quelmar", "vim", "ratio", "target <= 0.8x");
    const std::vector<sizedzone> zones = sizedzones();
    for (std::size_t k = zones.size() - 2; k < zones.size(); ++k) {
      std::vector<double> tq, tv, r;
      for (int i = 0; i < runs; ++i) {
        const double q = openquitsave(quelmar, zones[k].text), v = vimwriteback(vim, zones[k].text);
        tq.push_back(q);
        tv.push_back(v);
        if (q > 0 && v > 0) r.push_back(q / v);
      }
      std::printf("    %-40s %9s %9s %7.2fx  %s\n", zones[k].label.c_str(), bench::duration(median(tq)).c_str(),
                  bench::duration(median(tv)).c_str(), median(r), bench::verdict(r.size() == runs && median(r) <= 0.8));
    }
  }

  // Figure 10.
  if (wanted('0')) {
    std::printf("\n");
    const char* repsvar = std::getenv("QUELMAR_BENCH_KEYREPS");
    const int reps = repsvar != nullptr ? std::max(1, std::atoi(repsvar)) : 41;
    // All five at once, a round of each in turn: what the machine does meanwhile falls on all.
    keytimes plain, kitty, v, n, echo;
    bool complete = true;
    {
      quelmarkeys q0(quelmar, false), q1(quelmar, true);
      std::unique_ptr<vimkeys> vk = havevim ? std::make_unique<vimkeys>(vim) : nullptr;
      std::unique_ptr<nanokeys> nk = havenano ? std::make_unique<nanokeys>(nano) : nullptr;
      echokeys e;
      for (int i = 0; i < reps; ++i) {
        complete = q0.round(plain) && complete;
        complete = q1.round(kitty) && complete;
        if (vk) complete = vk->round(v) && complete;
        if (nk) complete = nk->round(n) && complete;
        complete = e.round(echo) && complete;
      }
    }
    const double floor = echo["echo"].empty() ? -1 : median(echo["echo"]);
    auto med = [](const keytimes& t, const std::string& k) {
      const auto it = t.find(k);
      return it == t.end() || it->second.empty() ? -1.0 : median(it->second);
    };
    auto shown = [](double t) { return t > 0 ? bench::duration(t) : std::string("-"); };
    std::printf("Figure 10. Keys end to end as a user waits for them: from the key's bytes sent to a pseudo-terminal (80 x 25,\n"
                "  TERM=xterm-256color, read through a terminal emulator) to the last byte the program wrote for it, the\n"
                "  escape delay included; on a terminal without the kitty keyboard protocol and on one that answers its\n"
                "  query (Esc then sent as ESC [ 27 u); vim -u NONE -N and nano in the same run; medians of %d presses\n", reps);
    std::printf("  the floor, a byte echoed by cat in raw mode (the pseudo-terminal's round trip): %s\n", shown(floor).c_str());
    const std::size_t missed = plain[""].size() + kitty[""].size() + v[""].size() + n[""].size() + echo[""].size();
    if (!complete || missed > 0)
      std::printf("  a run did not go through every key (%zu presses did not act); figures below are incomplete\n", missed);
    if (!havevim || !havenano) std::printf("  vim or nano is missing: their columns are empty\n");
    std::printf("    %-42s %9s %9s %9s %9s %8s %8s  %s\n", "", "no proto", "protocol", "vim", "nano", "/ vim", "/ nano",
                "target: protocol <= 2x vim, none <= 0.6x nano");
    bool escmet = true;
    for (const char* label : {"Esc: the room editor left", "Esc: the description editor left"}) {
      const double q0 = med(plain, label), q1 = med(kitty, label), ve = med(v, "Esc"), ne = med(n, "Esc");
      const bool met = q0 > 0 && q1 > 0 && ve > 0 && ne > 0 && q1 <= 2 * ve && q0 <= 0.6 * ne;
      escmet = escmet && met;
      std::printf("    %-42s %9s %9s %9s %9s %7.2fx %7.2fx  %s\n", label, shown(q0).c_str(), shown(q1).c_str(), shown(ve).c_str(),
                  shown(ne).c_str(), ve > 0 ? q1 / ve : 0.0, ne > 0 ? q0 / ne : 0.0, bench::verdict(met));
    }
    std::printf("    %-42s %9s %9s %9s %9s %8s %8s  %s\n", "", "no proto", "protocol", "vim", "nano", "/ vim", "", "target: <= vim");
    struct against {
      const char* label;
      const char* vimkey;  // vim's key of the same kind (a page drawn anew for a screen drawn anew)
      const char* nanokey;
    };
    const against others[] = {
        {"command line: a character", "a character", "a character"},
        {"command line: Backspace", "Backspace", "Backspace"},
        {"walking into a room (Enter after \"n\")", "Ctrl+F: the next page", nullptr},
        {"F3: the room editor", "Ctrl+F: the next page", nullptr},
        {"room editor menu: Down", "cursor down", "cursor down"},
        {"room editor menu: Up", "cursor up", "cursor up"},
        {"description editor: a character", "a character", "a character"},
        {"description editor: Backspace", "Backspace", "Backspace"},
        {"description editor: cursor down", "cursor down", "cursor down"},
        {"description editor: cursor up", "cursor up", "cursor up"},
    };
    bool othersmet = true;
    for (const against& a : others) {
      const double q0 = med(plain, a.label), q1 = med(kitty, a.label), vk = med(v, a.vimkey);
      const double nk = a.nanokey != nullptr ? med(n, a.nanokey) : -1;
      const double worst = std::max(q0, q1);
      const bool met = q0 > 0 && q1 > 0 && vk > 0 && worst <= vk;
      othersmet = othersmet && met;
      std::printf("    %-42s %9s %9s %9s %9s %7.2fx %8s  %s (vim: %s)\n", a.label, shown(q0).c_str(), shown(q1).c_str(),
                  shown(vk).c_str(), shown(nk).c_str(), vk > 0 ? worst / vk : 0.0, "", bench::verdict(met), a.vimkey);
    }
    std::printf("  Esc: %s; every other key no slower than vim's of its kind (the slower of the two terminals): %s\n",
                bench::verdict(escmet), bench::verdict(othersmet));
  }
  return 0;
}
