// The random session driver: a console backend that makes up the next keys from what the
// program shows (which screen reads the key, what question stands on the cursor's row),
// checks the program between every two keys, and leads the run out through "quit" with
// saving. Screen positions are 1-based absolute columns and rows; image cells 0-based.
#include "support/randomsession.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string_view>
#include <utility>

#include "console/console.h"
#include "console/headless.h"
#include "core/fatal.h"
#include "core/freeheap.h"
#include "core/log.h"
#include "descedit/descedit.h"
#include "roomedit/roomedit.h"
#include "shell/run.h"
#include "walk/display.h"
#include "walk/interpreter.h"
#include "walk/mudenv.h"
#include "walk/session.h"
#include "world/world.h"
#include "world/zonecompare.h"
#include "world/zonefile.h"

namespace randomsession {

namespace {

namespace key = console::key;

// Which part of the program reads the next key.
enum class mode {
  outside,   // no interactive phase: the start prompts or the key after the log
  command,   // the command line
  question,  // a question of the command screen (building, purge, quit), or its help text
  menu,      // the room editor's menu or one of its lists
  field,     // a field input of the room editor (text or number) on screen row 14
  desc,      // the description editor
};

const char* modename(mode m) {
  switch (m) {
    case mode::outside: return "outside the interactive phase";
    case mode::command: return "command line";
    case mode::question: return "question";
    case mode::menu: return "room editor menu";
    case mode::field: return "room editor field";
    case mode::desc: return "description editor";
  }
  return "?";
}

struct sessionfault {
  std::string what;
};

constexpr std::string_view quitquestion = "Are you sure you want to quit [Y/n]? ";
constexpr std::string_view savequestion = "Do you want to save .wld file [Y/n]? ";
constexpr std::string_view purgequestion = "Are you sure you want to purge this room [Y/n]? ";
constexpr std::string_view incomingquestion = " here. Remove ";  // "N exits lead here. Remove them too [Y/n]? "
constexpr std::string_view heapstart = "Free memory on heap when program starts is : ";
constexpr std::string_view heapend = "Free memory on heap after memory cleanup is: ";
constexpr int unwindlimit = 600;  // keys the way out may take

std::uint16_t ctrlkey(char letter) {
  return static_cast<std::uint16_t>((console::ascii_keycode(static_cast<unsigned char>(letter)) & 0xFF00) |
                                    (letter - 'a' + 1));
}

std::uint16_t letterkey(char c) { return console::ascii_keycode(static_cast<unsigned char>(c)); }

constexpr std::uint16_t fkey(int n) { return static_cast<std::uint16_t>((0x3A + n) << 8); }  // F1..F10

std::string cursorrow() { return console::row_text(std::clamp(console::model().cur_y, 1, console::height)); }

// The room editor's frame: its top row with the tee at column 50.
bool roomeditorshown() {
  return console::char_at(1, 1) == 0xC9 && console::char_at(50, 1) == 0xCB && console::char_at(80, 1) == 0xBB;
}

// A page of an editor's keys (F1 in the room editor or the description editor) over the
// editor's screen: any key gives it back.
bool keyspageshown() { return console::row_text(1).rfind("  Keys of the ", 0) == 0; }

// A full-screen list or the zone map: Esc goes back from it (Enter on a row of another zone
// stays in the list).
bool boxviewshown() {
  return console::char_at(1, 1) == 0xC9 && console::char_at(80, 1) == 0xBB &&
         console::row_text(23).find("<Esc> back") != std::string::npos;
}

std::string screendump() {
  std::string out;
  for (int r = 1; r <= console::height; ++r) {
    std::string row = console::row_text(r);
    row.erase(row.find_last_not_of(' ') + 1);
    out += (r < 10 ? " " : "") + std::to_string(r) + "|" + row + "\n";
  }
  return out;
}

class driver : public console::backend {
 public:
  driver(const options& o, outcome& out) : opts(o), result(out), rng(o.seed) {
    // Before the run's heap figures: the snapshots' list never grows during the run.
    expected.reserve(maxzones);
    typeline(opts.zone);
    typeline(opts.startroom);
  }

  std::uint16_t wait_key() override {
    if (watched != nullptr) {
      inside = true;
      check(*watched);
      if (cursorrow().find(savequestion) != std::string::npos) snapshot(*watched);
    }
    if (count == 0) plan(watched);
    return take();
  }

  const tsession* watched = nullptr;  // the run's session during its interactive phase


  // A zone as it was at the save question: its file ("" for the zone alone) and number.
  struct zonecopy {
    std::string file;
    std::int16_t zone = 0;
    wld_table rooms;
  };
  static constexpr std::size_t maxzones = 8;
  std::vector<zonecopy> expected;  // the zone alone, or every zone of the world open then
  long snapshotbytes = 0;       // heap the copy holds
  bool snapshotted = false;

 private:
  // --- the keys waiting to be read, a ring that never allocates ---
  void push(std::uint16_t code) {
    if (count == ring.size()) throw sessionfault{"the driver's key ring overflowed"};
    ring[(head + count) % ring.size()] = code;
    ++count;
  }
  void type(std::string_view text) {
    for (char c : text) push(console::ascii_keycode(static_cast<unsigned char>(c)));
  }
  void typeline(std::string_view text) {
    type(text);
    push(key::enter);
  }
  std::uint16_t take() {
    const std::uint16_t code = ring[head];
    if (trace) {
      std::fprintf(stderr, "key %zu: %04X (%s)\n", result.keys, code, modename(current));
      if (dumpat == static_cast<long long>(result.keys)) std::fprintf(stderr, "%s", screendump().c_str());
    }
    head = (head + 1) % ring.size();
    --count;
    if (result.log.size() < result.log.capacity()) result.log.push_back(code);
    ++result.keys;
    switch (current) {
      case mode::command: ++result.reads.command; break;
      case mode::question: ++result.reads.question; break;
      case mode::menu: ++result.reads.menu; break;
      case mode::field: ++result.reads.field; break;
      case mode::desc: ++result.reads.desc; break;
      case mode::outside: break;
    }
    return code;
  }

  int pick(int n) { return static_cast<int>(rng() % static_cast<std::uint64_t>(n)); }
  bool chance(int percent) { return pick(100) < percent; }
  template <typename T, std::size_t N>
  const T& oneof(const std::array<T, N>& items) {
    return items[static_cast<std::size_t>(pick(static_cast<int>(N)))];
  }
  std::string number() { return std::to_string(std::int64_t{zonenumber} * 100 + pick(230) - 15); }
  std::string word(int minlen, int maxlen) {
    static constexpr std::string_view letters = "abcdefghijklmnopqrstuvwxyzeeeaaoo";
    std::string w;
    const int n = minlen + pick(maxlen - minlen + 1);
    for (int i = 0; i < n; ++i) w += letters[static_cast<std::size_t>(pick(static_cast<int>(letters.size())))];
    return w;
  }

  // --- the checks between two keys ---
  [[noreturn]] void fail(const std::string& what) {
    throw sessionfault{what + " (seed " + std::to_string(opts.seed) + ", after " + std::to_string(result.keys) +
                       " keys, " + modename(current) + ")"};
  }

  // The rooms are looked at as a reader looks at them, never handed out to be changed: that
  // would move every room's revision and read in every folded text after each key, and a
  // change the program made without moving its room's revision would be saved all the same.
  void check(const tsession& s) {
    const std::int32_t room = s.char_in_room;
    if (room_in(std::as_const(*s.wld), room) == nullptr)
      fail("the session stands in slot " + std::to_string(room) + ", which holds no room");
    zonenumber = s.zonenumber;
    for (int slot = 0; slot < worldsize; ++slot) {
      const troom* r = room_in(std::as_const(*s.wld), slot);
      if (r == nullptr) continue;
      if (r->vnum != 100 * zonenumber + slot || r->zonenumber != zonenumber)
        fail("slot " + std::to_string(slot) + " holds room " + std::to_string(r->vnum) + " of zone " +
             std::to_string(r->zonenumber));
      // An exit's target slot follows from its target room, as the reader derives it (a
      // window exit, -1, has none).
      for (int d = 0; d < direction_count; ++d) {
        const tdirfield* e = r->dirfield[static_cast<std::size_t>(d)].get();
        if (e != nullptr && e->roomlinked != -1 && e->rroomlinked != e->roomlinked - 100 * zonenumber)
          fail("exit " + std::to_string(d) + " of room " + std::to_string(r->vnum) + " leads to room " +
               std::to_string(e->roomlinked) + " but to slot " + std::to_string(e->rroomlinked));
      }
    }
    if (s.descedit.editing) {
      const editstate& st = *s.descedit.editing->state;
      const bool holds = st.relpos == st.curpos - st.topleft && st.relpos >= 0 && st.relpos <= lastrelpos &&
                         st.topleft >= 0 && st.topleft <= lasttopleft && st.topleft % imagecols == 0 &&
                         st.curpos >= 0 && st.curpos <= lastcell;
      if (!holds)
        fail("the description editor's state broke its invariant: curpos " + std::to_string(st.curpos) + ", topleft " +
             std::to_string(st.topleft) + ", relpos " + std::to_string(st.relpos));
    }
  }

  void snapshot(const tsession& s) {
    expected.clear();
    const unsigned long before = freeheap();
    if (s.world == nullptr) {
      copyzone("", s.zonenumber, *s.wld);
    } else {
      for (tzone& z : s.world->zones)
        if (z.isopen()) {
          if (expected.size() == maxzones) fail("more zones open than the driver keeps");
          copyzone(z.path, z.zonenumber, z.items());
        }
    }
    snapshotbytes = static_cast<long>(before) - static_cast<long>(freeheap());
    snapshotted = true;
  }

  void copyzone(const std::string& file, std::int16_t zone, const wld_table& table) {
    zonecopy& into = expected.emplace_back();
    into.file = file;
    into.zone = zone;
    into.rooms.reach(table.size() - 1);
    for (int slot = 0; slot < static_cast<int>(table.size()); ++slot) {
      const troom* r = room_in(table, slot);
      if (r == nullptr) continue;
      auto copy = std::make_unique<troom>(*r);
      // Its texts read in now: folded, they would point into the file's bytes, which go
      // with the run.
      copy->unfold();
      // The file keeps the extra descriptions in their order, not their slots: a slot
      // emptied in the editor is not there when the file is read back.
      std::size_t used = 0;
      for (auto& extra : copy->roomextra) {
        if (extra) copy->roomextra[used++] = std::move(extra);
      }
      // A window exit's target slot means nothing; the reader leaves it 0.
      for (auto& exit : copy->dirfield) {
        if (exit && exit->roomlinked == -1) exit->rroomlinked = 0;
      }
      into.rooms[static_cast<std::size_t>(slot)] = std::move(copy);
    }
  }

  // --- what comes next ---
  mode detect(const tsession* s) const {
    if (s == nullptr) return mode::outside;
    if (s->descedit.editing) return mode::desc;
    if (roomeditorshown()) return console::model().cur_y == 14 ? mode::field : mode::menu;
    if (keyspageshown()) return mode::menu;  // the room editor's, over its menu or a field
    return cursorrow()[0] == '>' ? mode::command : mode::question;
  }

  void plan(const tsession* s) {
    current = detect(s);
    if (current == mode::outside) {
      if (inside && !ended) {
        ended = true;
        quitearly = scripted < opts.script.size() || randoms < opts.keys;
      }
      if (!inside && ++startanswers > 4) fail("the start prompts did not lead into the zone");
      push(key::enter);  // the key after the log (or a start prompt that asks again)
      return;
    }
    if (scripted < opts.script.size()) {
      push(opts.script[scripted++]);
      return;
    }
    if (randoms < opts.keys) {
      const std::size_t before = count;
      randomkeys(current);
      randoms += static_cast<int>(count - before);
      return;
    }
    if (++unwinding > unwindlimit) fail("the way out did not reach the command line");
    wayout(current);
  }

  void randomkeys(mode m) {
    switch (m) {
      case mode::command: return commandkeys();
      case mode::question: return answerkeys();
      case mode::menu: return menukeys();
      case mode::field: return fieldkeys();
      case mode::desc: return desckeys();
      case mode::outside: return;
    }
  }

  // A key of any kind a terminal can give, for the odd stray press (only those: the terminal
// never passes a control character on as a character of its own).
  std::uint16_t anykey() {
    static constexpr std::array<std::uint16_t, 22> special = {
        key::up,  key::down, key::left,  key::right,     key::home,       key::end,       key::pgup,   key::pgdn,
        key::ins, key::del,  key::enter, key::esc,       key::tab,        key::backspace, key::space,  key::ctrl_y,
        key::f1,  key::f3,   fkey(2),    key::ctrl_left, key::ctrl_right, 0x1000 | 0x00,  // Alt+Q-like code
    };
    switch (pick(4)) {
      case 0: return oneof(special);
      case 1: {
        // Ctrl+H, I, J and M reach the program as Backspace, Tab and Enter.
        static constexpr std::string_view letters = "abcdefgklnopqrstuvwxyz";
        return ctrlkey(letters[static_cast<std::size_t>(pick(static_cast<int>(letters.size())))]);
      }
      case 2: return static_cast<std::uint16_t>(oneof(std::array<std::uint8_t, 4>{0x82, 0x81, 0x9C, 0xE1}));
      default: return console::ascii_keycode(static_cast<unsigned char>(0x21 + pick(0x5E)));
    }
  }

  void commandkeys() {
    static constexpr std::array<std::string_view, 18> directions = {
        "n", "e", "s", "w", "u", "d", "north", "east", "south", "west", "up", "down", "no", "ea", "so", "we", "N", "D"};
    static constexpr std::array<std::string_view, 8> looks = {"look", "l", "look n", "look up", "look bell",
                                                              "look board", "l sign", "look nothing"};
    static constexpr std::array<std::string_view, 5> edits = {"edit", "olc", "ed", "o", "EDIT"};
    static constexpr std::array<std::string_view, 12> builds = {"dig n", "dig e", "di u", "link s", "link w",
                                                                "unlink n", "unlink d", "rooms", "find a",
                                                                "links", "map", "zcheck"};
    const int r = pick(100);
    if (r < 30) return typeline(oneof(directions));
    if (r < 40) return typeline(oneof(looks));
    if (r < 47) return typeline(chance(80) ? "goto " + number() : (chance(50) ? "goto" : "g x"));
    if (r < 55) return typeline(oneof(edits));
    if (r < 61) return push(key::f3);
    if (r < 63) return push(key::f1);
    if (r < 66) return typeline("purge");
    if (r < 68) return typeline("!");
    if (r < 70) return typeline(chance(50) ? "quit" : "qui");
    if (r < 76) return typeline(word(1, 9) + (chance(30) ? " " + word(1, 6) : std::string()));
    if (r < 80) return push(key::backspace);
    if (r < 84) return typeline(std::string(oneof(builds)) + (chance(60) ? " " + number() : std::string()));
    return push(anykey());
  }

  void answerkeys() {
    const std::string row = cursorrow();
    if (row.find(quitquestion) != std::string::npos)
      return push(opts.stay || chance(85) ? letterkey('n') : (chance(50) ? key::enter : anykey()));
    if (row.find(savequestion) != std::string::npos) return push(chance(70) ? key::enter : letterkey('n'));
    if (row.find(purgequestion) != std::string::npos) return push(chance(50) ? letterkey('n') : key::enter);
    if (row.find(incomingquestion) != std::string::npos) return push(chance(50) ? letterkey('n') : key::enter);
    const int r = pick(100);
    if (r < 40) return push(key::enter);
    if (r < 55) return typeline("n");
    if (r < 80) return typeline(number());
    if (r < 85) return typeline(word(1, 5));
    return push(anykey());
  }

  void menukeys() {
    const int r = pick(100);
    if (r < 20) return push(key::up);
    if (r < 45) return push(key::down);
    if (r < 70) return push(key::enter);
    if (r < 77) return push(key::esc);
    if (r < 83) return push(key::left);
    if (r < 89) return push(key::right);
    if (r < 93) return push(key::del);
    return push(anykey());
  }

  void fieldkeys() {
    const int r = pick(100);
    if (r < 25) return type(chance(80) ? number() : "-1");
    if (r < 42) return type(word(1, 8));
    if (r < 60) return push(anykey());
    if (r < 72) {
      static constexpr std::array<std::uint16_t, 6> editing = {key::left, key::right, key::home, key::end, key::del, key::backspace};
      return push(oneof(editing));
    }
    if (r < 94) return push(key::enter);
    return push(key::esc);
  }

  void desckeys() {
    static constexpr std::array<std::uint16_t, 14> moving = {
        key::left, key::right, key::up,  key::down,      key::home,       key::end,    key::pgup,
        key::pgdn, key::ins,   key::del, key::backspace, key::ctrl_left,  key::ctrl_right, key::ctrl_y};
    static constexpr std::string_view punctuation = ".,;:'\"!?-()[]{}<>/\\|@#$%^*_+=~`";
    static constexpr std::string_view colourletters = "bgcrmywKBGCRMYW&";
    const int r = pick(100);
    if (r < 30) return type(word(1, 10) + (chance(60) ? " " : ""));
    if (r < 38) return push(key::space);
    if (r < 44) return push(console::ascii_keycode(static_cast<unsigned char>(punctuation[static_cast<std::size_t>(pick(static_cast<int>(punctuation.size())))])));
    if (r < 47) return type(std::to_string(pick(1000)));
    if (r < 56) return push(key::enter);
    if (r < 80) return push(oneof(moving));
    if (r < 85) {
      push(console::ascii_keycode('&'));
      const int c = pick(static_cast<int>(colourletters.size()) + 2);
      if (c < static_cast<int>(colourletters.size()))
        push(console::ascii_keycode(static_cast<unsigned char>(colourletters[static_cast<std::size_t>(c)])));
      else
        push(anykey());
      return;
    }
    if (r < 88) {
      for (int i = 0, n = 3 + pick(12); i < n; ++i) push(key::enter);  // towards the end of the image
      return;
    }
    if (r < 91) return push(chance(50) ? key::tab : key::esc);
    return push(anykey());
  }

  // Back to the command line from wherever the run is, then quit with saving.
  void wayout(mode m) {
    switch (m) {
      case mode::desc: return push(key::esc);
      case mode::field: return push(key::enter);
      case mode::menu: return push(key::esc);
      case mode::command:
        if (console::model().cur_x > 2) return push(key::backspace);
        return typeline("quit");
      case mode::question: {
        if (boxviewshown()) return push(key::esc);
        const std::string row = cursorrow();
        if (row.find(quitquestion) != std::string::npos || row.find(savequestion) != std::string::npos)
          return push(letterkey('y'));
        const int x = console::model().cur_x;
        const bool nothingtyped = x >= 3 && row[static_cast<std::size_t>(x - 2)] == ' ' && row[static_cast<std::size_t>(x - 3)] == '?';
        return push(nothingtyped ? letterkey('n') : key::enter);  // "n", then Enter where it was typed
      }
      case mode::outside: return;
    }
  }

  const options& opts;
  outcome& result;
  std::mt19937_64 rng;
  std::array<std::uint16_t, 512> ring{};
  std::size_t head = 0, count = 0;
  std::size_t scripted = 0;
  int randoms = 0, unwinding = 0, startanswers = 0;
  std::int16_t zonenumber = 0;
  mode current = mode::outside;
  bool inside = false;
  // QUELMAR_RANDOM_TRACE=1 writes every key to stderr; QUELMAR_RANDOM_TRACE=N also the
  // screen before key N.
  const char* const tracing = std::getenv("QUELMAR_RANDOM_TRACE");
  const bool trace = tracing != nullptr;
  const long long dumpat = trace ? std::atoll(tracing) : -1;

 public:
  bool ended = false;      // the interactive phase is over
  bool quitearly = false;  // it ended before the way out began
};

std::string readfile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The figure after a heap line's text on the screen, -1 when the line is not there.
long long heapfigure(std::string_view text) {
  for (int r = 1; r <= console::height; ++r) {
    const std::string row = console::row_text(r);
    if (row.compare(0, text.size(), text) == 0) return std::atoll(row.c_str() + text.size());
  }
  return -1;
}


}  // namespace

std::string outcome::replay() const {
  std::string out = "keys:";
  char code[8];
  for (std::uint16_t k : log) {
    std::snprintf(code, sizeof code, " %04X", k);
    out += code;
  }
  return out;
}

outcome run(const options& opts) {
  outcome result;
  const std::string file = opts.zone + ".wld";
  const std::string original = readfile(file);
  // Reserved before the run, so that recording keys allocates nothing the heap figures see.
  result.log.reserve(opts.script.size() + static_cast<std::size_t>(opts.keys) + 2 * unwindlimit + 64);

  auto owned = std::make_unique<driver>(opts, result);
  driver& keys = *owned;
  console::reset();
  std::unique_ptr<console::backend> old = console::set_backend(std::move(owned));
  struct restore {
    std::unique_ptr<console::backend>& old;
    ~restore() { console::set_backend(std::move(old)); }
  } const putback{old};

  // As a fresh process would start: an empty log, no links into other zones logged yet.
  save = 0;
  logreset();
  forgetdisplaywarnings();
  try {
    if (quelmar_run(std::nullopt, [&keys](const tsession* s) { keys.watched = s; }) != 1) result.fault = "the run did not end with exit code 1";
  } catch (const sessionfault& f) {
    result.fault = f.what + "\n" + screendump();
    return result;
  }
  result.saved = save == 1;
  result.quitearly = keys.quitearly;

  // Only a fatal message ends a run without the shutdown (the headless terminal never goes).
  const long long start = heapfigure(heapstart), end = heapfigure(heapend);
  if (start < 0 || end < 0) {
    result.fault = "the run ended through a fatal message (seed " + std::to_string(opts.seed) +
                   "): the heap figures are not shown\n" + screendump();
    return result;
  }
  const long long held = keys.snapshotted ? keys.snapshotbytes : 0;
  if (start != end + held) {
    result.fault = "the heap figures disagree: " + std::to_string(start) + " at the start, " + std::to_string(end) +
                   " after the cleanup (the check's own copy of the zone holds " + std::to_string(held) + ")\n" +
                   screendump();
    return result;
  }
  if (std::filesystem::exists(file + ".rescue")) {
    result.fault = "a rescue file was written although nothing failed\n" + screendump();
    return result;
  }

  if (!result.saved) {
    if (readfile(file) != original) result.fault = "the zone file changed although it was not saved";
    return result;
  }
  if (!keys.snapshotted) {
    result.fault = "the zone was saved without the save question";
    return result;
  }
  // Every zone open at the save question: one nobody changed was left as it was read, which
  // equals it too.
  for (const driver::zonecopy& z : keys.expected) {
    const std::string& path = z.file.empty() ? file : z.file;
    logreset();
    twldfile loaded(path);
    try {
      loaded.load();
    } catch (const fatalerror&) {
      result.fault = "the saved zone file does not load: " + logtext() + "\n--- " + path + " ---\n" + readfile(path);
      return result;
    }
    if (!logtext().empty()) {
      result.fault = "reading the saved zone file " + path + " logged: " + logtext();
      return result;
    }
    if (loaded.zonenumber != z.zone) {
      // The reader takes the zone from the first record's number: a zone whose rooms all lie
      // in its upper hundred reads back as the next zone.
      result.fault = "the saved zone file reads back as zone " + std::to_string(loaded.zonenumber) + ", not zone " +
                     std::to_string(z.zone) + " (seed " + std::to_string(opts.seed) + ")";
      return result;
    }
    std::string why;
    if (!samezone(z.rooms, loaded.items, &why)) {
      result.fault = "the saved zone file " + path + " differs from the zone in memory: " + why + " (seed " +
                     std::to_string(opts.seed) + ")";
      return result;
    }
    ++result.zonescompared;
  }
  return result;
}

}  // namespace randomsession
