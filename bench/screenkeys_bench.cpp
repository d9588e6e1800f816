// Keys inside the program, on every screen (figure 10a): the bytes of the key decoded, the
// screen's work, the terminal writer's frame and the write of its bytes to a pseudo-terminal,
// for each kind of key of the command screen, the help, the room editor and its lists, the
// field editor and the description editor, in a whole run of the program in this process. Then the terminal
// writer's frame alone for frames of a few sizes. Every figure is a ratio to one copy of the
// screen model (80 x 25 cells, 4000 bytes) timed in the same run.
//
// Screen rows and columns are 1-based where the program's screens are meant, terminal lines
// 0-based where the writer's are.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <pty.h>
#include <sched.h>
#include <termios.h>
#include <unistd.h>


#include <algorithm>
#include <clocale>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/keydecode.h"
#include "console/termcaps.h"
#include "console/termglyphs.h"
#include "console/termlayout.h"
#include "console/termwriter.h"
#include "core/log.h"
#include "figures.h"
#include "shell/run.h"
#include "zonegen.h"

// Last: ncurses' names must not leak into the headers above.
#define NCURSES_NOMACROS 1
#include <ncurses.h>

namespace {

using steady = std::chrono::steady_clock;
using console::term_writer;

// --- the terminal: xterm-256color, read as the terminal backend reads it ---

struct terminal_description {
  console::term_caps caps;
  std::array<console::term_glyph, 256> glyphs;
};

// The capabilities and glyphs the program would draw with on xterm-256color in a UTF-8
// locale, 80 x 25, read through ncurses as the terminal backend reads them (ncurses set up on
// a terminal of its own that nobody reads).
const terminal_description& xterm() {
  static const terminal_description d = [] {
    std::setlocale(LC_CTYPE, "C.UTF-8");
    int master = -1, slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) std::abort();
    FILE* out = fdopen(slave, "w");
    FILE* in = fdopen(dup(slave), "r");
    if (out == nullptr || in == nullptr || newterm("xterm-256color", out, in) == nullptr) std::abort();
    terminal_description t{console::read_caps(), console::read_charset().glyphs};
    endwin();
    t.caps.lines = console::height;
    t.caps.cols = console::width;
    // The program turns the driver's output processing off: LF is a plain line down.
    t.caps.cud1 = "\n";
    return t;
  }();
  return d;
}

void pin(int cpu) {
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(cpu, &set);
  sched_setaffinity(0, sizeof set, &set);
}

// A pseudo-terminal whose other end a thread reads and drops, as a terminal emulator would;
// in the modes the program sets (no output processing).
class drainedpty {
 public:
  drainedpty() {
    winsize size{};
    size.ws_row = console::height;
    size.ws_col = console::width;
    if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) std::abort();
    termios modes{};
    if (tcgetattr(slave, &modes) != 0) std::abort();
    modes.c_oflag &= ~OPOST;
    if (tcsetattr(slave, TCSANOW, &modes) != 0) std::abort();
    // The reader runs on another processor than the program, as a terminal emulator would
    // have one of its own: woken by a write, it would otherwise take the program's time.
    const int here = sched_getcpu();
    const int cpus = static_cast<int>(std::thread::hardware_concurrency());
    pin(here);
    reader = std::thread([this, there = cpus > 1 ? (here + 1) % cpus : here] {
      pin(there);
      char sink[65536];
      for (ssize_t n; (n = read(master, sink, sizeof sink)) > 0;) taken += static_cast<std::size_t>(n);
    });
  }
  ~drainedpty() {
    close(slave);
    reader.join();
    close(master);
  }
  void write(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(slave, bytes.data() + done, bytes.size() - done);
      if (n <= 0) std::abort();
      done += static_cast<std::size_t>(n);
    }
    written += bytes.size();
  }
  // Until the other side has read everything written.
  void drained() const {
    while (taken.load() < written) {
    }
  }

 private:
  int master = -1, slave = -1;
  std::size_t written = 0;
  std::atomic<std::size_t> taken{0};
  std::thread reader;
};

// --- the key script ---

struct step {
  int kind = -1;  // -1: a key that sets up the next one, not measured
  std::string bytes;
};

class script {
 public:
  // The key (its terminal bytes) `times` times, each measured as `label`.
  void key(const std::string& label, const std::string& bytes, int times = 1) {
    const int k = kindof(label);
    for (int i = 0; i < times; ++i) steps.push_back({k, bytes});
  }
  void setup(const std::string& bytes) { steps.push_back({-1, bytes}); }
  void setuptext(const std::string& text) {
    for (char c : text) setup(std::string(1, c));
  }

  std::vector<std::string> labels;
  std::vector<step> steps;

 private:
  int kindof(const std::string& label) {
    for (std::size_t i = 0; i < labels.size(); ++i)
      if (labels[i] == label) return static_cast<int>(i);
    labels.push_back(label);
    return static_cast<int>(labels.size() - 1);
  }
};

const std::string up = "\x1b[A", down = "\x1b[B", right = "\x1b[C", left = "\x1b[D";
const std::string home = "\x1b[H", end = "\x1b[F", pgup = "\x1b[5~", pgdn = "\x1b[6~";
const std::string ins = "\x1b[2~", del = "\x1b[3~", f1 = "\x1bOP", f3 = "\x1bOR";
const std::string enter = "\r", esc = "\x1b", backspace = "\x7f";
const std::string ctrlright = "\x1b[1;5C", ctrlleft = "\x1b[1;5D", ctrly = "\x19";

// One run's keys: every kind of key of every screen, each several times, in the order a
// builder reaches the screens. The room editor's menu starts on "Room number".
script session() {
  script s;
  s.setuptext("30\r3000\r");
  // The command screen.
  for (int i = 0; i < 8; ++i) {
    s.key("command screen: a character", "l");
    s.key("command screen: Backspace", backspace);
  }
  for (int i = 0; i < 4; ++i) {
    s.setup("l");
    s.key("command screen: Enter, look (the room again)", enter);
  }
  for (int i = 0; i < 4; ++i) {
    s.setup("n");
    s.key("command screen: Enter, walk into a room", enter);
    s.setup("s");
    s.key("command screen: Enter, walk into a room", enter);
  }
  for (int i = 0; i < 4; ++i) {
    s.key("command screen: F1 shows the help", f1);
    s.key("help: a key closes it", " ");
  }
  for (int i = 0; i < 4; ++i) {
    s.key("command screen: F3 opens the room editor", f3);
    s.key("room editor: Esc back to the command screen", esc);
  }
  s.setup(f3);
  // The main menu, round twice each way (each item shows its preview).
  s.key("room editor menu: Down", down, 16);
  s.key("room editor menu: Up", up, 16);
  // The room name on the field line.
  s.setup(down);
  s.key("room editor menu: Enter opens a field", enter);
  for (int i = 0; i < 4; ++i) {
    s.key("field editor: a character", "x");
    s.key("field editor: Backspace", backspace);
  }
  s.key("field editor: Left", left, 4);
  s.key("field editor: Right", right, 4);
  for (int i = 0; i < 3; ++i) {
    s.key("field editor: Home", home);
    s.key("field editor: End", end);
  }
  s.key("field editor: Enter ends it", enter);
  // The description editor on the room's full description, the cursor on cell 0.
  s.setup(down);
  s.key("room editor menu: Enter opens the description editor", enter);
  for (int i = 0; i < 6; ++i) {
    s.key("description editor: a character at cell 0 of a full image", "x");
    s.key("description editor: Backspace pulling a full image back", backspace);
  }
  s.key("description editor: Right", right, 6);
  s.key("description editor: Left", left, 6);
  s.key("description editor: End", end, 1);
  s.key("description editor: Home", home, 1);
  s.key("description editor: Ctrl+Right", ctrlright, 4);
  s.key("description editor: Ctrl+Left", ctrlleft, 4);
  s.key("description editor: Down", down, 6);
  s.key("description editor: Down that scrolls the view", down, 12);
  s.key("description editor: Up", up, 6);
  s.key("description editor: Up that scrolls the view", up, 12);
  s.key("description editor: PgDn", pgdn, 2);
  s.key("description editor: PgUp", pgup, 2);
  s.setup(down);
  s.setup(down);
  s.setup(down);
  for (int i = 0; i < 4; ++i) {
    s.key("description editor: Enter at column 0", enter);
    s.key("description editor: Backspace joining rows", backspace);
  }
  s.setup(ctrlright);
  for (int i = 0; i < 4; ++i) {
    s.key("description editor: a character in a row", "w");
    s.setup(left);
    s.key("description editor: Del", del);
  }
  s.key("description editor: Ins", ins);
  s.key("description editor: a character in overwrite mode", "o", 4);
  s.key("description editor: Ins", ins);
  for (int i = 0; i < 2; ++i) {
    s.key("description editor: & (a colour code follows)", "&");
    s.key("description editor: the colour letter after &", "y");
  }
  s.key("description editor: Ctrl+Y deletes a row", ctrly, 2);
  s.key("description editor: Esc stores and leaves", esc);
  // The lists of the side panel, each opened from the next menu item: the exits, the sector
  // type, the room flags, the extra descriptions. A move onto an exit or an extra shows its
  // description in the view.
  struct list {
    const char* name;
    int moves;
    const char* enterlabel;  // Enter on a row of the list, or none
  };
  for (const list& l : {list{"exits editor", 7, nullptr}, list{"sector list", 5, "Enter sets the sector"},
                        list{"flag list", 5, "Enter turns a flag on or off"}, list{"extras list", 5, nullptr}}) {
    const std::string name = l.name;
    s.setup(down);
    s.key("room editor menu: Enter opens a list", enter);
    if (name == "exits editor") {
      s.key(name + ": Right", right, 3);
      s.key(name + ": Left", left, 3);
    }
    s.key(name + ": Down", down, l.moves);
    if (l.enterlabel != nullptr) s.key(name + ": " + l.enterlabel, enter);
    s.key(name + ": Up", up, l.moves);
    s.key(name + ": Esc", esc);
  }
  s.key("room editor: Esc back to the command screen", esc);
  // Into another room, its texts not read yet; the lists browsed (every exit's and extra's
  // description shown), nothing changed, back.
  s.setup("n");
  s.setup(enter);
  s.setup(f3);
  for (int i = 0; i < 3; ++i) s.setup(down);
  s.setup(enter);
  for (int i = 0; i < 7; ++i) s.setup(down);
  s.setup(esc);
  for (int i = 0; i < 3; ++i) s.setup(down);
  s.setup(enter);
  for (int i = 0; i < 11; ++i) s.setup(down);
  s.setup(esc);
  s.key("room editor: Esc back after browsing the lists, nothing changed", esc);
  return s;
}

// The lists on the largest zone (200 rooms as generated: the zone check finds 1,000 problems),
// each opened from the command screen, moved in and left.
script listsession() {
  script s;
  s.setuptext("30\r3000\r");
  for (int i = 0; i < 3; ++i) {
    s.setuptext("rooms");
    s.key("command screen: Enter, rooms (200 rooms)", enter);
    s.key("room list: Down", down, 3);
    s.key("room list: PgDn", pgdn, 2);
    s.key("room list: End", end);
    s.key("room list: Home", home);
    s.key("room list: Esc back", esc);
    s.setuptext("find chamber");
    s.key("command screen: Enter, find (every room, by its name)", enter);
    s.key("room list: Esc back", esc);
    s.setuptext("find dragon");
    s.key("command screen: Enter, find (no room: every text read)", enter);
    s.setuptext("links");
    s.key("command screen: Enter, links", enter);
    s.key("room list: Esc back", esc);
    s.setuptext("zcheck");
    s.key("command screen: Enter, zcheck (1,000 problems)", enter);
    s.key("room list: PgDn", pgdn, 2);
    s.key("room list: Esc back", esc);
  }
  return s;
}

// Three rooms in a ring (north to the next, south back), each with a full description, six
// exits with descriptions and doors, and ten extras.
std::string benchzone() {
  std::string z;
  for (int r = 0; r < 3; ++r) {
    const int vnum = 3000 + r;
    z += "#" + std::to_string(vnum) + "\nChamber of the Runes number " + std::to_string(vnum) + "~\n";
    z += bench::makedescription(19, r * 31 + 1, 'C') + "~\n30 ad 1\n";
    for (int d = 0; d < 6; ++d) {
      const int target = d == 0 ? 3000 + (r + 1) % 3 : d == 2 ? 3000 + (r + 2) % 3 : 3000 + (r + d) % 3;
      z += "D" + std::to_string(d) + "\n" + bench::makedescription(4 + d, r * 31 + 2 + d, 'w') + "~\n";
      z += "door gate portal~\n1 3001 " + std::to_string(target) + "\n";
    }
    for (int e = 0; e < 10; ++e) z += "E\nrune" + std::to_string(e) + " stone~\n" + bench::makedescription(6, r * 31 + 10 + e, 'w') + "~\n";
    z += "S\n";
  }
  return z + "$\n";
}

struct script_end {};


// The backend of the measured runs: before each key the screen is brought up to date on the
// terminal, as the terminal backend does, and the time from the key's hand-over to the end of
// the last write of its bytes is that key's (work a screen does once it is shown, before the
// next key, is not waited for; without bytes, to the next wait); the key's bytes are decoded
// as the terminal backend decodes them.
class timedterm final : public console::backend {
 public:
  timedterm(const script& s, drainedpty& pty) : keys(s), out(pty), writer(xterm().caps, xterm().glyphs) {
    seconds.assign(keys.steps.size(), 0);
    writing.assign(keys.steps.size(), 0);
    framing.assign(keys.steps.size(), 0);
    bytes.assign(keys.steps.size(), 0);
    frame.reserve(console::frame_room);
  }

  std::uint16_t wait_key() override {
    present();
    const auto now = steady::now();
    if (inflight >= 0)
      seconds[static_cast<std::size_t>(inflight)] = std::chrono::duration<double>((wrote ? lastwrite : now) - started).count();
    if (capture) screens.push_back(console::model());
    if (next == keys.steps.size()) throw script_end{};
    inflight = static_cast<int>(next);
    const std::string& k = keys.steps[next++].bytes;
    wrote = false;
    started = steady::now();
    console::decoded d = console::decode_key(k, false);
    if (d.status == console::decode_status::incomplete) d = console::decode_key(k, true);
    return d.code;
  }
  void present() override {
    const console::term_layout layout = console::layout_for(console::model(), console::height, console::width);
    frame.clear();
    const auto t0 = steady::now();
    console::frame_model(writer, frame, console::model(), layout);
    const auto t1 = steady::now();
    out.write(frame);
    const auto t2 = steady::now();
    if (inflight >= 0) {
      if (!frame.empty()) {
        wrote = true;
        lastwrite = t2;
      }
      bytes[static_cast<std::size_t>(inflight)] += frame.size();
      framing[static_cast<std::size_t>(inflight)] += std::chrono::duration<double>(t1 - t0).count();
      writing[static_cast<std::size_t>(inflight)] += std::chrono::duration<double>(t2 - t1).count();
    }
    if (capture && inflight >= 0) {
      sent.resize(keys.steps.size());
      sent[static_cast<std::size_t>(inflight)] += frame;
    }
  }

  std::vector<double> seconds;     // by step: the time of the key
  std::vector<double> writing;     // by step: the part of it spent writing to the terminal
  std::vector<double> framing;     // by step: the part of it spent making the frame
  std::vector<std::size_t> bytes;  // by step: the bytes it sent
  bool capture = false;
  std::vector<console::screen> screens;  // with capture: the screen after each step
  std::vector<std::string> sent;         // with capture: the bytes of each step

 private:
  const script& keys;
  drainedpty& out;
  term_writer writer;
  std::string frame;  // the bytes of the last frame
  std::size_t next = 0;
  int inflight = -1;
  steady::time_point started;
  bool wrote = false;  // the key in flight has written bytes, the last ending at lastwrite
  steady::time_point lastwrite;
};

// Seconds of one copy of the screen model: the median of batches of copies.
double screencopy() {
  static console::screen target;
  std::vector<double> batches;
  const int n = 20000;
  for (int b = 0; b < 9; ++b) {
    const auto t0 = steady::now();
    for (int i = 0; i < n; ++i) {
      const void* from = console::model().cells.data();
      void* to = target.cells.data();
      benchmark::DoNotOptimize(from);  // the compiler may no longer know what is copied where
      benchmark::DoNotOptimize(to);
      std::memcpy(to, from, sizeof target.cells);
      benchmark::ClobberMemory();
    }
    batches.push_back(std::chrono::duration<double>(steady::now() - t0).count() / n);
  }
  std::sort(batches.begin(), batches.end());
  return batches[batches.size() / 2];
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct sessionresult {
  std::vector<std::vector<double>> seconds;  // by step, by run
  std::vector<std::vector<double>> writing;  // the same, the part spent writing
  std::vector<std::vector<double>> framing;  // the same, the part spent making the frame
  std::vector<std::size_t> bytes;            // by step (the same in every run)
  std::vector<console::screen> screens;      // the first run's screen after each step
  std::vector<std::string> sent;             // the first run's bytes of each step
  std::vector<double> copies;                // one screen copy, measured beside each run
  std::vector<double> onebyte;               // one byte written to the terminal as a key's bytes are
  std::vector<double> hotwrite;              // by step: its bytes written while the terminal is awake
  bool complete = true;
};

// Runs the program `runs` times on the zone through the script.
sessionresult runsessions(const script& s, int runs, const std::string& zonetext) {
  sessionresult r;
  r.seconds.assign(s.steps.size(), {});
  r.writing.assign(s.steps.size(), {});
  r.framing.assign(s.steps.size(), {});
  char tmpl[] = "/tmp/quelmar-bench-keys-XXXXXX";
  if (mkdtemp(tmpl) == nullptr) std::abort();
  const std::string dir = tmpl;
  std::ofstream(dir + "/30.wld", std::ios::binary) << zonetext;
  const auto oldcwd = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  drainedpty pty;
  for (int run = 0; run < runs; ++run) {
    r.copies.push_back(screencopy());
    logreset();
    auto b = std::make_unique<timedterm>(s, pty);
    timedterm& t = *b;
    t.capture = run == 0;
    console::reset();
    console::set_backend(std::move(b));
    try {
      quelmar_run();
      r.complete = false;  // the run ended before its keys did
    } catch (const script_end&) {
    }
    for (std::size_t i = 0; i < s.steps.size(); ++i) {
      r.seconds[i].push_back(t.seconds[i]);
      r.writing[i].push_back(t.writing[i]);
      r.framing[i].push_back(t.framing[i]);
    }
    if (run == 0) {
      r.bytes = t.bytes;
      r.screens = t.screens;
      r.sent = t.sent;
    }
    console::set_backend(nullptr);
  }
  // The write of each key's bytes as a key's is: the other side has read all before and gone
  // to sleep (the first write of each batch may find it awake and is not counted). The same
  // for one byte: what any write costs, however few its bytes.
  auto written = [&](const std::string& bytes) {
    std::vector<double> times;
    pty.write(bytes);
    for (int k = 0; k < 9; ++k) {
      pty.drained();
      const auto t0 = steady::now();
      pty.write(bytes);
      times.push_back(std::chrono::duration<double>(steady::now() - t0).count());
    }
    return median(times);
  };
  r.hotwrite.assign(s.steps.size(), 0);
  for (std::size_t i = 0; i < r.sent.size(); ++i) {
    if (r.sent[i].empty()) continue;
    r.hotwrite[i] = written(r.sent[i]);
    if (i % 8 == 0) r.onebyte.push_back(written(" "));
  }
  std::filesystem::current_path(oldcwd);
  std::filesystem::remove_all(dir);
  return r;
}

// --- the terminal writer's frame alone ---

// The writer shows `a`, then is timed bringing the terminal to b, then back to a, in turn;
// each frame as the terminal backend makes it, from the screen model into a buffer kept
// between frames.
void BM_frame(benchmark::State& state, const console::screen& a, const console::screen& b) {
  term_writer w(xterm().caps, xterm().glyphs);
  const console::term_layout layout = console::layout_for(a, console::height, console::width);
  std::string bytes;
  console::frame_model(w, bytes, a, layout);
  bool onb = false;
  std::size_t sent = 0;
  for (auto _ : state) {
    onb = !onb;
    bytes.clear();
    console::frame_model(w, bytes, onb ? b : a, layout);
    sent += bytes.size();
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["bytes"] = benchmark::Counter(static_cast<double>(sent), benchmark::Counter::kAvgIterations);
}

void BM_screencopy(benchmark::State& state) {
  console::screen from = console::model(), to;
  for (auto _ : state) {
    const void* src = from.cells.data();
    void* dest = to.cells.data();
    benchmark::DoNotOptimize(src);
    benchmark::DoNotOptimize(dest);
    std::memcpy(dest, src, sizeof to.cells);
    benchmark::ClobberMemory();
  }
}

// The screen after the first step of the kind.
const console::screen* after(const script& s, const sessionresult& r, const std::string& label, int occurrence = 0) {
  for (std::size_t i = 0; i < s.steps.size() && i < r.screens.size(); ++i) {
    if (s.steps[i].kind >= 0 && s.labels[static_cast<std::size_t>(s.steps[i].kind)] == label && occurrence-- == 0) return &r.screens[i];
  }
  return nullptr;
}

// The slowest key of a kind, its parts the medians of the runs.
struct worst {
  double work = 0, frame = 0, write = 0;
  std::size_t bytes = 0;
  std::string label;
  double total() const { return work + write; }
};

// Prints a row for every kind of key of the script, its slowest key against the screen copy
// and the budget above the floor (the kinds in budgets have their own); returns the slowest of
// all against its budget.
worst printkinds(const script& s, const sessionresult& r, double floor, double copy, double defaultbudget,
                 const std::map<std::string, double>& budgets = {}) {
  worst slowest;
  double slowestshare = 0;
  auto rest = [&](const worst& w) { return std::max(0.0, w.total() - floor); };
  for (std::size_t k = 0; k < s.labels.size(); ++k) {
    const auto own = budgets.find(s.labels[k]);
    const double budget = own != budgets.end() ? own->second : defaultbudget;
    worst w;
    for (std::size_t i = 0; i < s.steps.size(); ++i) {
      if (s.steps[i].kind != static_cast<int>(k)) continue;
      std::vector<double> work;
      for (std::size_t run = 0; run < r.seconds[i].size(); ++run) work.push_back(r.seconds[i][run] - r.writing[i][run]);
      const worst here{median(work), median(r.framing[i]), r.hotwrite[i], r.bytes.empty() ? 0 : r.bytes[i], s.labels[k]};
      if (here.total() > w.total()) w = here;
    }
    if (rest(w) / budget > slowestshare) {
      slowest = w;
      slowestshare = rest(w) / budget;
    }
    std::printf("    %-54s %5zu %9s %9s %9s %9s %9s %5.0fx  %.2f %s\n", s.labels[k].c_str(), w.bytes, bench::duration(w.work).c_str(),
                bench::duration(w.frame).c_str(), bench::duration(w.write).c_str(), bench::duration(w.total()).c_str(),
                bench::duration(rest(w)).c_str(), bench::ratio(rest(w), copy), bench::ratio(rest(w), budget),
                bench::verdict(rest(w) < budget));
    if (std::getenv("QUELMAR_BENCH_DEBUG") != nullptr) {
      for (std::size_t i = 0; i < s.steps.size() && i < r.sent.size(); ++i) {
        if (s.steps[i].kind != static_cast<int>(k)) continue;
        std::string shown;
        for (unsigned char ch : r.sent[i]) {
          char hex[8];
          std::snprintf(hex, sizeof hex, ch < 32 || ch > 126 ? "\\x%02x" : "%c", ch);
          shown += hex;
        }
        std::fprintf(stderr, "      step %zu: %s\n", i, shown.c_str());
      }
    }
  }
  return slowest;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const script s = session();
  const char* runsvar = std::getenv("QUELMAR_BENCH_RUNS");
  const int runs = runsvar != nullptr ? std::max(1, std::atoi(runsvar)) : 21;
  const sessionresult r = runsessions(s, runs, benchzone());
  const double copy = median(r.copies);
  const double budget = 1.0 / 60 / 1000;

  const double floor = median(r.onebyte);
  std::printf("Figure 10a. Keys inside the program (decode, the screen's work, the frame, its bytes written to a\n"
              "  pseudo-terminal), every kind of key of every screen, in %d runs of the program in this process (no escape\n"
              "  delay: figure 10 has the keys as a user waits for them); per key the median of the runs\n", runs);
  std::printf("  baseline: one copy of the screen model (80 x 25 cells, 4000 bytes) %s; a thousandth of a 60 Hz frame %s\n",
              bench::duration(copy).c_str(), bench::duration(budget).c_str());
  std::printf("  the floor: a write to the terminal between keys wakes its other side, whatever program writes and however\n"
              "  few the bytes: one byte takes %s (%.0f copies) here; the target is on the rest (total - floor)\n",
              bench::duration(floor).c_str(), bench::ratio(floor, copy));
  if (!r.complete) std::printf("  the runs did not go through every key; figures below are incomplete\n");
  std::printf("    %-54s %5s %9s %9s %9s %9s %9s %6s  %s\n", "slowest of the kind", "bytes", "work", "frame", "write", "total",
              "- floor", "/ copy", "< budget");
  const worst slowest = printkinds(s, r, floor, copy, budget);
  auto rest = [&](const worst& w) { return std::max(0.0, w.total() - floor); };
  std::printf("  (work: decoding the key, the screen's work and the frame, of which frame: the terminal writer's; write: the\n"
              "   key's bytes written as a key's are, the other side asleep; each the median of the runs, for the slowest key\n"
              "   of the kind; / copy and the budget for the total less the floor)\n");
  std::printf("  slowest key: %s, %s = %.0f screen copies = %.2f of the budget above the floor: %s\n", slowest.label.c_str(),
              bench::duration(rest(slowest)).c_str(), bench::ratio(rest(slowest), copy), bench::ratio(rest(slowest), budget),
              bench::verdict(r.complete && rest(slowest) < budget));

  // Figure 11 from screens of the session.
  const console::screen* desc = after(s, r, "description editor: Right");
  const console::screen* typed = after(s, r, "description editor: a character in a row");
  const console::screen* deleted = after(s, r, "description editor: Del");
  const console::screen* scrolldown = after(s, r, "description editor: Down that scrolls the view", 0);
  const console::screen* scrolldown2 = after(s, r, "description editor: Down that scrolls the view", 1);
  const console::screen* walked = after(s, r, "command screen: Enter, walk into a room", 0);
  const console::screen* walkedback = after(s, r, "command screen: Enter, walk into a room", 1);
  const console::screen* roomeditor = after(s, r, "command screen: F3 opens the room editor");
  const console::screen* commandscreen = after(s, r, "room editor: Esc back to the command screen");
  if (!desc || !typed || !deleted || !scrolldown || !scrolldown2 || !walked || !walkedback || !roomeditor || !commandscreen) {
    std::printf("the session did not reach the screens the frame figures need\n");
    return 1;
  }
  // Each pair with the cursor of its second screen.
  auto pair = [](const console::screen& a, const console::screen& b) {
    std::pair<console::screen, console::screen> p{a, b};
    p.first.cur_x = b.cur_x;
    p.first.cur_y = b.cur_y;
    return p;
  };
  auto onecell = pair(*desc, *desc);
  auto& changedcell = onecell.second.cells[20][40];
  changedcell.ch = changedcell.ch == 'q' ? 'z' : 'q';
  const auto screens = std::vector{pair(*desc, *desc), onecell, pair(*deleted, *typed), pair(*scrolldown, *scrolldown2),
                                   pair(*walkedback, *walked), pair(*commandscreen, *roomeditor)};
  const int reps = 7;
  auto reg = [&](const char* name, std::size_t k) {
    return benchmark::RegisterBenchmark(name, BM_frame, screens[k].first, screens[k].second);
  };
  for (auto* b : {benchmark::RegisterBenchmark("screencopy", BM_screencopy), reg("nothing", 0), reg("onecell", 1),
                  reg("onerow", 2), reg("scrolled", 3), reg("walk", 4), reg("roomeditor", 5)})
    b->Repetitions(reps)->MinTime(0.05);
  bench::collector c(std::getenv("QUELMAR_BENCH_DETAIL"));
  benchmark::RunSpecifiedBenchmarks(&c);

  const double fcopy = c.median("screencopy");
  std::printf("\nFigure 11. The terminal writer's frame alone, from screens of the runs above, against one copy of the\n"
              "  screen model (%s); each frame brings the terminal from one screen to the other and back in turn\n",
              bench::duration(fcopy).c_str());
  std::printf("    %-58s %9s %8s  %s\n", "", "time", "/ copy", "target");
  struct row {
    const char* label;
    const char* name;
    double target;  // in screen copies, 0: none
  } frames[] = {
      {"nothing changed", "nothing", 2},
      {"one cell changed", "onecell", 25},
      {"one row changed (a character typed in a row)", "onerow", 0},
      {"the description editor's view scrolled one row", "scrolled", 0},
      {"walking into a room (the command screen scrolled)", "walk", 0},
      {"the room editor opened (F3) from the command screen", "roomeditor", 0},
  };
  for (const row& f : frames) {
    const double t = c.median(f.name);
    std::printf("    %-58s %9s %7.1fx", f.label, bench::duration(t).c_str(), bench::ratio(t, fcopy));
    if (f.target > 0) std::printf("  < %.0f copies: %s", f.target, bench::verdict(bench::ratio(t, fcopy) < f.target));
    std::printf("\n");
  }

  // Figure 14: the lists on the largest zone, end to end as figure 10a.
  const script ls = listsession();
  const int listruns = std::max(1, runs / 3);
  const sessionresult lr = runsessions(ls, listruns, bench::makezone(bench::largestzone()));
  const double lcopy = median(lr.copies), lfloor = median(lr.onebyte), lbudget = 1e-3;
  std::printf("\nFigure 14. The lists of the largest zone end to end, as figure 10a (200 rooms as generated, 6 MB, 1,000\n"
              "  problems), in %d runs of the program; per key the median of the runs\n", listruns);
  std::printf("  baseline: one copy of the screen model %s; the floor (one byte written) %s; the target 1 ms above it\n",
              bench::duration(lcopy).c_str(), bench::duration(lfloor).c_str());
  if (!lr.complete) std::printf("  the runs did not go through every key; figures below are incomplete\n");
  std::printf("    %-54s %5s %9s %9s %9s %9s %9s %6s  %s\n", "slowest of the kind", "bytes", "work", "frame", "write", "total",
              "- floor", "/ copy", "/ budget");
  const double lframe = 1.0 / 60;
  const std::string findnone = "command screen: Enter, find (no room: every text read)";
  const worst lslowest = printkinds(ls, lr, lfloor, lcopy, lbudget, {{findnone, lframe}});
  const double lrest = std::max(0.0, lslowest.total() - lfloor);
  std::printf("  (/ budget: of 1 ms, for find of no room of a 60 Hz frame)\n");
  std::printf("  slowest against its budget: %s, %s above the floor: %s\n", lslowest.label.c_str(),
              bench::duration(lrest).c_str(),
              bench::verdict(lr.complete && lrest < (lslowest.label == findnone ? lframe : lbudget)));
  return 0;
}
