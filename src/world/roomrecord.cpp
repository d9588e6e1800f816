// One room as a record of a zone file: troom::load reads it line by line from a linereader,
// troom::save appends it with "\n" line ends.
#include <cerrno>
#include <cctype>
#include <cstdlib>
#include <limits>

#include "shell/log.h"
#include "world/format.h"

namespace {

constexpr std::int32_t malformed = -3;
constexpr std::int32_t endmarker = -1;
constexpr std::int32_t endoffile = -2;
constexpr long long maxroomnumber = 32767;
constexpr long long maxzonenumber = maxroomnumber / 100;

// Reads the fields of one line the way the file's numbers and words are written: a number
// may have leading blanks and a sign ("0x" and leading "0" pick hex and octal for the
// auto-base numbers), a word runs up to the next blank. The scanner reads its own copy of
// the line, which ends where the line does (the reader's buffer runs on into the next line).
class fieldscanner {
 public:
  explicit fieldscanner(std::string_view line, std::size_t from = 0)
      : copy(line), p(copy.c_str() + from) {}
  fieldscanner(const fieldscanner&) = delete;
  fieldscanner& operator=(const fieldscanner&) = delete;

  // False when no number is there or it does not fit in [lo, hi].
  bool number(long long& value, int base, long long lo, long long hi) {
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(p, &end, base);
    if (end == p) return false;
    p = end;
    if (errno == ERANGE || v < lo || v > hi) return false;
    value = v;
    return true;
  }
  bool word(std::string& w) {
    while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
    if (!*p) return false;
    const char* start = p;
    while (*p && !std::isspace(static_cast<unsigned char>(*p))) ++p;
    w.assign(start, p);
    return true;
  }

 private:
  std::string copy;
  const char* p;
};

constexpr long long anylong = std::numeric_limits<long long>::max();
constexpr long long int32lo = std::numeric_limits<std::int32_t>::min();
constexpr long long int32hi = std::numeric_limits<std::int32_t>::max();

// The reader's view of the file: every line read counts, used or skipped.
class recordlines {
 public:
  recordlines(linereader& r, int& counter) : in(r), linesparsed(counter) {}

  bool next(std::string_view& line) {
    if (!in.nextline(line)) return false;
    ++linesparsed;
    return true;
  }
  bool nextnonblank(std::string_view& line) {
    while (next(line))
      if (line != "\n") return true;
    return false;
  }
  // Lines up to the first one starting with "~" (that one is consumed and dropped). The lines
  // lie one after another in the reader's buffer, so the kept ones are copied a run at a
  // time: the whole text at once unless blank lines are dropped from it.
  bool collect(std::string& text, bool keepblank) {
    text.clear();
    std::string_view line;
    const char* run = nullptr;
    std::size_t runlength = 0;
    auto endrun = [&] {
      if (runlength > 0) text.append(run, runlength);
      runlength = 0;
    };
    while (next(line)) {
      if (line[0] == '~') {
        endrun();
        return true;
      }
      if (line == "\n" && !keepblank) {
        endrun();
        continue;
      }
      if (runlength == 0) run = line.data();
      runlength += line.size();
    }
    endrun();
    return false;
  }
  // A line ending in "~" and its newline; the text before the "~".
  bool tildeline(std::string& text) {
    std::string_view line;
    if (!nextnonblank(line)) return false;
    const std::size_t n = line.size();
    if (n < 2 || line[n - 1] != '\n' || line[n - 2] != '~') return false;
    text.assign(line.substr(0, n - 2));
    return true;
  }
  int line() const { return linesparsed; }

 private:
  linereader& in;
  int& linesparsed;
};

bool digitsonly(const std::string& w) {
  for (char c : w)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return !w.empty();
}

void appenddescription(std::string& out, const std::string& text, const colorarray& colors,
                       std::uint8_t basecolor, blanklines reader) {
  out += reparsecolors(text, colors, basecolor, reader);
  // The "~" must stand on a line of its own, or the text would run on into the next lines.
  if (!text.empty() && text.back() != '\n') out += '\n';
  out += "~\n";
}

// The flags word of the flags line. Letters stand only for bits 0 to 21; flags with a
// higher bit set are written as a decimal number, which reads back as the same bits.
std::string flagsword(std::int32_t bitv) {
  const auto bits = static_cast<std::uint32_t>(bitv);
  if (bits >> 22) return std::to_string(bits);
  return titem::bitvtostr(bitv);
}

}  // namespace

std::int32_t troom::load(linereader& in, int& linesparsed) {
  recordlines lines(in, linesparsed);
  std::string_view line;

  // Room number, or the end of the file or its end marker where a record would begin.
  if (!lines.nextnonblank(line)) return endoffile;
  if (line[0] == '$') return endmarker;
  if (line[0] != '#') return malformed;
  long long number = 0;
  if (!fieldscanner(line, 1).number(number, 0, 0, maxroomnumber)) return malformed;
  vnum = static_cast<std::int32_t>(number);

  if (!lines.tildeline(roomname)) return malformed;

  if (!lines.collect(roomdescription, true)) return malformed;
  roomdescription_colors = parsecolors(roomdescription, ROOM_DESCRIPTION_COLOR);

  // Flags line: zone (not used), flag word, sector.
  if (!lines.nextnonblank(line)) return malformed;
  {
    fieldscanner fields(line);
    long long ignored = 0, sector = 0;
    std::string flags;
    if (!fields.number(ignored, 0, -anylong, anylong) || !fields.word(flags) ||
        !fields.number(sector, 10, std::numeric_limits<std::int16_t>::min(),
                       std::numeric_limits<std::int16_t>::max()))
      return malformed;
    if (digitsonly(flags)) {
      errno = 0;
      unsigned long long bits = std::strtoull(flags.c_str(), nullptr, 10);
      if (errno == ERANGE || bits > std::numeric_limits<std::uint32_t>::max()) return malformed;
      roombitv = static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
    } else {
      roombitv = bitvtonum(flags);
    }
    sectortype = static_cast<std::int16_t>(sector);
    // The first room of a file tells its zone on this line; a zone whose rooms all lie in
    // its upper hundred would otherwise read back as the next zone. A number that cannot
    // hold this room leaves the zone to be taken from the room number.
    if (zonenumber == -1 && ignored >= 0 && ignored <= maxzonenumber && vnum - 100 * ignored >= 0 &&
        vnum - 100 * ignored < worldsize)
      zonenumber = static_cast<std::int16_t>(ignored);
  }

  // Exits and extra descriptions, in any order, up to "S".
  for (;;) {
    if (!lines.nextnonblank(line)) return malformed;
    if (line[0] == 'S') return vnum;
    if (line[0] == 'D') {
      long long dir = 0;
      if (!fieldscanner(line, 1).number(dir, 0, 0, direction_count - 1)) return malformed;
      auto& exit = dirfield[static_cast<std::size_t>(dir)];
      if (exit)
        quelmarlog(1, logformat("Exit D%d given twice in room %ld, line %d; the later one "
                                "replaces the earlier.\n",
                                static_cast<int>(dir), static_cast<long>(vnum), lines.line()));
      exit = std::make_unique<tdirfield>();
      if (!lines.collect(exit->description, false)) return malformed;
      exit->description_colors = parsecolors(exit->description, EXTRA_DESCRIPTION_COLOR);
      if (!lines.tildeline(exit->keywordlist)) return malformed;
      if (!lines.nextnonblank(line)) return malformed;
      fieldscanner fields(line);
      long long door = 0, key = 0, link = 0;
      if (!fields.number(door, 10, -anylong, anylong) ||
          !fields.number(key, 10, int32lo, int32hi) || !fields.number(link, 0, int32lo, int32hi))
        return malformed;
      exit->keynumber = static_cast<std::int32_t>(key);
      exit->roomlinked = static_cast<std::int32_t>(link);
      if (zonenumber == -1) zonenumber = static_cast<std::int16_t>(vnum / 100);
      if (exit->roomlinked != -1) {
        long long slot = link - 100LL * zonenumber;
        if (slot < int32lo) slot = int32lo;
        if (slot > int32hi) slot = int32hi;
        exit->rroomlinked = static_cast<std::int32_t>(slot);
      }
      if (door < 0 || door > 2) {
        quelmarlog(1, logformat("Incorrect door flag in room %ld,resetted to 0.\n",
                                static_cast<long>(vnum)));
        door = 0;
      }
      exit->doorflag = static_cast<std::int16_t>(door);
      continue;
    }
    if (line[0] == 'E') {
      if (roomextrasused >= extra_count - 1)
        quelmarlog(0, logformat("Too many extra descriptions in room %ld, line %d.\n",
                                static_cast<long>(vnum), lines.line()));
      ++roomextrasused;
      auto& extra = roomextra[static_cast<std::size_t>(roomextrasused)];
      extra = std::make_unique<troomextra>();
      if (!lines.tildeline(extra->keywordlist)) return malformed;
      if (!lines.collect(extra->description, false)) return malformed;
      extra->description_colors = parsecolors(extra->description, EXTRA_DESCRIPTION_COLOR);
      continue;
    }
    return malformed;
  }
}

std::int32_t troom::save(std::string& out) {
  out += logformat("#%ld\n", static_cast<long>(vnum));
  out += roomname;
  out += "~\n";
  appenddescription(out, roomdescription, roomdescription_colors, ROOM_DESCRIPTION_COLOR,
                    blanklines::kept);
  out += logformat("%d %s %d\n", zonenumber, flagsword(roombitv).c_str(), sectortype);
  for (int d = 0; d < direction_count; ++d) {
    const tdirfield* exit = dirfield[static_cast<std::size_t>(d)].get();
    if (!exit) continue;
    out += logformat("D%d\n", d);
    appenddescription(out, exit->description, exit->description_colors, EXTRA_DESCRIPTION_COLOR,
                      blanklines::dropped);
    out += exit->keywordlist;
    out += "~\n";
    out += logformat("%d %d %ld\n", exit->doorflag, static_cast<int>(exit->keynumber),
                     static_cast<long>(exit->roomlinked));
  }
  for (const auto& extra : roomextra) {
    if (!extra) continue;
    out += "E\n";
    out += extra->keywordlist;
    out += "~\n";
    appenddescription(out, extra->description, extra->description_colors, EXTRA_DESCRIPTION_COLOR,
                      blanklines::dropped);
  }
  out += "S\n";
  return 1;
}
