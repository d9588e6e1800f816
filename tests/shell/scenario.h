// Whole runs of the program in a temporary working directory: zone files written there, a
// scripted headless console, and the screen read back afterwards. Screen rows and columns
// are 1-based absolute.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "console/headless.h"
#include "core/log.h"
#include "shell/run.h"

namespace scenario {

// A piece of a key script: text typed as a US keyboard gives it ("\r" is Enter), or one
// key code.
struct keys {
  std::string text;
  std::uint16_t code = 0;
  keys(const char* t) : text(t) {}
  keys(std::string t) : text(std::move(t)) {}
  keys(std::uint16_t c) : code(c) {}
};
using script = std::vector<keys>;

// The text of a screen row with its trailing blanks removed.
inline std::string row(int r) {
  std::string text = console::row_text(r);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// Rows first..last, trimmed.
inline std::vector<std::string> rows(int first, int last) {
  std::vector<std::string> out;
  for (int r = first; r <= last; ++r) out.push_back(row(r));
  return out;
}

// The last n rows of the command screen's window (ending with row 23).
inline std::vector<std::string> tail(int n) { return rows(24 - n, 23); }

// The whole screen, cells and cursor, for comparing two moments of a run.
struct snapshot {
  std::vector<std::uint8_t> cells = std::vector<std::uint8_t>(console::width * console::height * 2);
  int cur_x = 0, cur_y = 0;
  static snapshot take() {
    snapshot s;
    console::gettext(1, 1, console::width, console::height, s.cells.data());
    s.cur_x = console::model().cur_x;
    s.cur_y = console::model().cur_y;
    return s;
  }
  bool operator==(const snapshot&) const = default;
};

// True when some screen row (trimmed) equals text.
inline bool shows_row(const std::string& text) {
  for (int r = 1; r <= console::height; ++r) {
    if (row(r) == text) return true;
  }
  return false;
}

// True when some screen row contains text.
inline bool shows(const std::string& text) {
  for (int r = 1; r <= console::height; ++r) {
    if (console::row_text(r).find(text) != std::string::npos) return true;
  }
  return false;
}

class zonedir : public ::testing::Test {
 protected:
  void SetUp() override {
    old_cwd = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "quelmar-shell-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    std::filesystem::current_path(dir);
    logreset();
  }

  void TearDown() override {
    logreset();
    std::filesystem::current_path(old_cwd);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  static void write(const std::string& name, const std::string& text) {
    std::ofstream out(name, std::ios::binary);
    out << text;
  }

  static std::string read(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // Runs the program on a fresh console with the script, the zone prompt answered by zone
  // when one is given. True when it ended by itself (its result is in code); false when it
  // was still waiting for a key when the script ran out, so the screen shows that moment.
  bool run(const script& s, const std::optional<std::string>& zone = std::nullopt) {
    console::headless& h = console::use_headless();
    for (const keys& k : s) {
      if (k.text.empty()) {
        h.push(k.code);
      } else {
        h.type(k.text);
      }
    }
    try {
      code = quelmar_run(zone);
    } catch (const console::script_exhausted&) {
      return false;
    }
    left_over = h.remaining();
    return true;
  }

  // After a run that ended by itself: true when it ended on a fatal message, with exit code
  // 1 and the log shown, without going on to the shutdown (whose heap figures would show).
  bool endedonfatal() const { return code == 1 && !shows("Free memory on heap"); }

  std::filesystem::path old_cwd, dir;
  int code = -1;
  std::size_t left_over = 0;
};

// Records of a zone file, written the way the zone file writes them.
struct exitspec {
  int direction;
  std::string description;  // "" or lines each ending in "\n"
  long target;
};

struct extraspec {
  std::string keywords;
  std::string description;
};

inline std::string record(long vnum, const std::string& name, const std::string& description,
                          const std::string& flags, int sector, const std::vector<exitspec>& exits = {},
                          const std::vector<extraspec>& extras = {}) {
  std::ostringstream out;
  out << "#" << vnum << "\n" << name << "~\n" << description << "~\n" << vnum / 100 << " " << flags << " "
      << sector << "\n";
  for (const exitspec& e : exits) {
    out << "D" << e.direction << "\n" << e.description << "~\n~\n0 0 " << e.target << "\n";
  }
  for (const extraspec& e : extras) out << "E\n" << e.keywords << "~\n" << e.description << "~\n";
  out << "S\n";
  return out.str();
}

// The long description of the hall: twenty lines, so that its display and every later
// output reach the last row of the window.
inline std::string hall_description() {
  std::string text;
  for (int i = 1; i <= 20; ++i) text += "The hall echoes, line " + std::to_string(i) + ".\n";
  return text;
}

// Zone 30: rooms 3000, 3001, 3002 and 3005 (slots 3 and 4 and 6 upwards are empty).
//  3000 Gatehouse: north to 3001, east to 3005.
//  3001 Courtyard: south to 3000.
//  3002 Well: no exits.
//  3005 Hall of Echoes: twenty lines of description, north to 3000 and south to 3001 with
//       descriptions, extras "sign board" and "old chest".
inline std::string zone30() {
  return record(3000, "Gatehouse", "A small gatehouse.\n", "0", 0,
                {{0, "You see the courtyard.\n", 3001}, {1, "", 3005}}) +
         record(3001, "Courtyard", "A quiet courtyard.\n", "0", 1, {{2, "", 3000}}) +
         record(3002, "Well", "A deep well.\n", "0", 0) +
         record(3005, "Hall of Echoes", hall_description(), "d", 0,
                {{0, "A gate stands north.\n", 3000}, {2, "The road leads south.\n", 3001}},
                {{"sign board", "The sign reads: welcome.\n"}, {"old chest", "A dusty chest.\n"}}) +
         "$\n";
}

// A working directory holding zone30() as 30.wld.
class zone30dir : public zonedir {
 protected:
  void SetUp() override {
    zonedir::SetUp();
    write("30.wld", zone30());
  }

  // Runs from a room of zone 30 with the keys and returns while the run waits for the next key.
  void from(const std::string& room, const script& keys) {
    script all = {"30\r", room + "\r"};
    all.insert(all.end(), keys.begin(), keys.end());
    ASSERT_FALSE(run(all)) << "the run ended";
  }
};

}  // namespace scenario
