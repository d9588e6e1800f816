// Generated zone files for the benchmarks; see zonegen.h.
#include "zonegen.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace bench {

namespace {

// Plain lowercase letters only: no word can bring in a "~" or a "&" of its own. The longest has 8
// letters.
constexpr std::array<std::string_view, 32> words = {
    "the",     "old",    "lantern", "swings", "above", "a",       "narrow",  "stair",
    "of",      "worn",   "granite", "while",  "cold",  "water",   "drips",   "from",
    "iron",    "chains", "into",    "deep",   "black", "pools",   "where",   "moss",
    "glitters", "faintly", "under", "arched", "beams", "carved",  "with",    "runes"};

constexpr std::string_view codes = "bgcrmywKBGCRMYW";

// A small deterministic generator: the same seed gives the same zone on every run.
class lcg {
 public:
  // The multiplier spreads neighbouring seeds far apart; unsigned arithmetic wraps, so overflow is
  // well defined.
  explicit lcg(std::uint32_t seed) : state(seed * 2654435761u + 1u) {}
  std::uint32_t next() {
    state = state * 1664525u + 1013904223u;
    // The low bits of such a generator repeat soonest (the lowest five every 32 steps), and
    // callers take small remainders, so they are dropped.
    return state >> 8;
  }

 private:
  std::uint32_t state;
};

// Arguments are widened to long, so fmt must use %ld even for an int; spare ones are ignored. Text
// past 95 characters is cut.
std::string format(const char* fmt, long a, long b = 0, long c = 0) {
  char line[96];
  std::snprintf(line, sizeof line, fmt, a, b, c);
  return line;
}

}  // namespace

std::string makedescription(int lines, int seed, char basecode) {
  lcg rnd(static_cast<std::uint32_t>(seed));
  std::string out;
  char current = basecode;
  int sincechange = 0;
  for (int l = 0; l < lines; ++l) {
    int plain = 0;  // plain characters on this line
    for (;;) {
      const std::string_view w = words[rnd.next() % words.size()];
      // Counts the joining space: at 75 characters "old" needs 4 and fits, "worn" needs 5 and ends
      // the line. The rejected word is dropped, not carried over.
      const int need = static_cast<int>(w.size()) + (plain > 0 ? 1 : 0);
      if (plain + need > 79) break;
      if (plain > 0) out += ' ';
      // A colour change every two or three words, at the start of a word.
      if (++sincechange >= 2 + static_cast<int>(rnd.next() % 2)) {
        char code = current;
        while (code == current) code = codes[rnd.next() % codes.size()];
        // Codes are left out of plain, so a line's bytes may exceed 79.
        out += '&';
        out += code;
        current = code;
        sincechange = 0;
      }
      out += w;
      plain += need;
    }
    out += '\n';
  }
  return out;
}

std::string makezone(const zoneshape& shape) {
  std::string out;
  const long first = 100L * shape.zone;
  for (int slot = 0; slot < shape.rooms; ++slot) {
    const long vnum = first + slot;
    out += format("#%ld\n", vnum);
    out += format("Chamber of the Runes number %ld~\n", vnum);
    // Seeds step by 31 a room: +1 here, +2 to +7 for exits, +10 onwards for extras, so they stay
    // distinct up to 22 extras.
    out += makedescription(shape.roomlines, slot * 31 + 1, 'C');
    out += "~\n";
    if (shape.tbamud)
      out += std::to_string(shape.zone) + " ad 0 " + (slot % 3 ? "0" : "b") + " 0 " + std::to_string(slot % 10) + "\n";
    else
      out += std::to_string(shape.zone) + " ad " + std::to_string(slot % 10) + "\n";
    for (int d = 0; d < 6; ++d) {
      out += format("D%ld\n", d);
      out += makedescription(shape.exitlines, slot * 31 + 2 + d, 'w');
      out += "~\n";
      out += "door gate portal~\n";
      // Wraps within the zone: of 200 rooms from 3000, slot 198 with d = 1 leads to 3000.
      const long target = (slot + d + 1) % shape.rooms + first;
      out += format("%ld %ld %ld\n", 1 + (d % (shape.tbamud ? 4 : 2)), first + 1, d == 5 ? -1 : target);
    }
    for (int e = 0; e < shape.extras; ++e) {
      out += "E\n";
      out += format("rune carving%ld stone%ld~\n", e, e);
      out += makedescription(shape.extralines, slot * 31 + 10 + e, 'w');
      out += "~\n";
    }
    out += "S\n";
    // The second number mirrors the slot: in zone 30, slot 0 gives 3000 and 3199.
    if (shape.tbamud) out += format("T %ld\nT %ld\n", vnum, first + 199 - slot);
  }
  out += "$\n";
  return out;
}

}  // namespace bench
