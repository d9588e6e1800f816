// One room as a record of a zone file: troom::load reads it line by line from a linereader,
// troom::save appends it in the forms its file writes rooms in.
#include <algorithm>
#include <array>
#include <cerrno>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "core/fatal.h"
#include "core/log.h"
#include "core/vformat.h"
#include "world/format.h"

namespace {

constexpr std::int32_t malformed = -3;
constexpr std::int32_t endmarker = -1;
constexpr std::int32_t endoffile = -2;
// A record numbered this or higher ends a file, as "$" does.
constexpr long long endrecordnumber = 99999;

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

bool trimmable(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trimright(std::string_view text) {
  while (!text.empty() && trimmable(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view trimleft(std::string_view text) {
  while (!text.empty() && trimmable(text.front())) text.remove_prefix(1);
  return text;
}

// How many "\n" text holds: counted in blocks a byte-wide count cannot overflow, which the
// compiler turns into a compare of many bytes at once.
std::size_t newlines(std::string_view text) {
  std::size_t total = 0;
  while (!text.empty()) {
    const std::size_t block = std::min<std::size_t>(text.size(), 255);
    unsigned char count = 0;
    for (std::size_t i = 0; i < block; ++i) count = static_cast<unsigned char>(count + (text[i] == '\n'));
    total += count;
    text.remove_prefix(block);
  }
  return total;
}

// The reader's view of the file: lines without their line ends, every line read counted, used
// or skipped. Lines only looked at (peeked) are not counted.
class recordlines {
 public:
  recordlines(linereader& r, int& counter) : in(r), linesparsed(counter) {}

  bool next(std::string_view& raw) {
    linestart = in.position();
    if (!in.nextline(raw)) return false;
    crlfend = raw.size() >= 2 && raw[raw.size() - 2] == '\r' && raw.back() == '\n';
    ++linesparsed;
    return true;
  }
  // The next line that is not blank, without its line end.
  bool nextnonblank(std::string_view& line) {
    std::string_view raw;
    while (next(raw)) {
      line = linecontent(raw);
      if (!line.empty()) return true;
    }
    return false;
  }
  // The same, passing over comment lines ("*" first) as well.
  bool nextstructural(std::string_view& line) {
    while (nextnonblank(line))
      if (line[0] != '*') return true;
    return false;
  }
  // Whether the lines left are an end marker ("$" first), blank lines around it; nothing is
  // read.
  bool onlyendmarkerleft() {
    const std::size_t at = in.position();
    std::string_view raw;
    int markers = 0, others = 0;
    while (others == 0 && in.nextline(raw)) {
      const std::string_view line = linecontent(raw);
      if (line.empty()) continue;
      if (line[0] == '$' && markers == 0)
        ++markers;
      else
        ++others;
    }
    in.seek(at);
    return markers == 1 && others == 0;
  }
  // The text before the "~" of a line whose last character is "~" (with blanksend, blanks
  // after it aside, and dropped); nothing where the line does not end a text so.
  std::optional<std::string_view> endedtext(std::string_view line) {
    if (fread) {
      // The first "~" ends the text; the servers would read what follows it on the line as
      // the record's next field, which no record written by them has.
      const std::size_t tilde = line.find('~');
      if (tilde == std::string_view::npos) return std::nullopt;
      if (!trimleft(line.substr(tilde + 1)).empty()) bad = true;
      return line.substr(0, tilde);
    }
    const std::string_view ended = blanksend ? trimright(line) : line;
    if (ended.empty() || ended.back() != '~') return std::nullopt;
    return ended.substr(0, ended.size() - 1);
  }
  // Lines up to the end of a text: a line whose first character is "~" (that line is
  // dropped), or one whose last character is "~" (see endedtext; the text before it is the
  // text's last line, without a line end; lastline is then set). Kept lines end in "\n".
  // Lines with a plain "\n" end lie one after another in the reader's buffer, so they are
  // copied a run at a time.
  bool collect(std::string& text, bool& lastline) {
    text.clear();
    std::string_view raw;
    const char* run = nullptr;
    std::size_t runlength = 0;
    auto endrun = [&] {
      if (runlength > 0) text.append(run, runlength);
      runlength = 0;
    };
    bool leading = fread;  // fread_string passes over the blanks before a text
    while (next(raw)) {
      std::string_view line = linecontent(raw);
      if (leading) {
        line = trimleft(line);
        if (line.empty()) continue;
        leading = false;
        if (line.size() != linecontent(raw).size()) {
          if (line.front() != '~' && !endedtext(line)) {
            text.append(line);
            text += '\n';
            continue;
          }
        }
      }
      if (!line.empty() && line.front() == '~') {
        endrun();
        if (fread && !trimleft(line.substr(1)).empty()) bad = true;
        return !bad;
      }
      if (const auto ended = endedtext(line)) {
        endrun();
        text.append(*ended);
        lastline = true;
        return !bad;
      }
      if (line.size() + 1 == raw.size()) {
        if (runlength == 0) run = raw.data();
        runlength += raw.size();
        continue;
      }
      endrun();
      text.append(line);
      if (line.size() < raw.size()) text += '\n';
    }
    endrun();
    return false;
  }
  // The next line with a "~" in it, the lines before it counted and passed over at once (only
  // such a line can end a text); where no "~" is left, the next line.
  bool nextwithtilde(std::string_view& raw) {
    const std::string_view rest = in.text().substr(in.position());
    if (const std::size_t tilde = rest.find('~'); tilde != std::string_view::npos) {
      const std::size_t newline = rest.rfind('\n', tilde);
      const std::size_t linebegins = newline == std::string_view::npos ? 0 : newline + 1;
      linesparsed += static_cast<int>(newlines(rest.substr(0, linebegins)));
      in.seek(in.position() + linebegins);
    }
    return next(raw);
  }
  // The same lines passed over without keeping them; last receives the last line's content
  // (without its "~") where the text ended on it.
  bool skip(bool& lastline, std::string_view& last) {
    std::string_view raw;
    while (fread ? next(raw) : nextwithtilde(raw)) {
      std::string_view line = linecontent(raw);
      if (fread) line = trimleft(line);
      if (line.empty()) continue;
      if (line.front() == '~') return !fread || trimleft(line.substr(1)).empty();
      if (const auto ended = endedtext(line)) {
        last = *ended;
        lastline = true;
        return !bad;
      }
      // Past the text's first line, its lines are kept as they stand.
      if (fread) return skiprest(lastline, last);
    }
    return false;
  }
  bool skiprest(bool& lastline, std::string_view& last) {
    std::string_view raw;
    while (nextwithtilde(raw)) {
      const std::string_view line = linecontent(raw);
      if (line.empty()) continue;
      if (line.front() == '~') return trimleft(line.substr(1)).empty();
      if (const auto ended = endedtext(line)) {
        last = *ended;
        lastline = true;
        return !bad;
      }
    }
    return false;
  }
  // A name or keyword line: the text before a "~" at its end (blanks may follow the "~"), or,
  // where the line has none, the whole line when the next one starts with "~".
  bool tildeline(std::string& text) {
    std::string_view line;
    if (!nextnonblank(line)) return false;
    if (fread) {
      // One line of an area file: the blanks before it passed over, up to its "~".
      while (trimleft(line).empty())
        if (!nextnonblank(line)) return false;
      const auto ended = endedtext(trimleft(line));
      if (!ended || bad) return false;
      text.assign(*ended);
      return true;
    }
    const std::string_view trimmed = trimright(line);
    if (!trimmed.empty() && trimmed.back() == '~') {
      text.assign(trimmed.substr(0, trimmed.size() - 1));
      return true;
    }
    std::string_view raw;
    if (!next(raw) || linecontent(raw).empty() || raw[0] != '~') return false;
    text.assign(line);
    return true;
  }
  // Trigger lines after a record's "S": "T" and a number, blank lines between them; the
  // first other line is left unread. False when a "T" line holds no number.
  bool triggers(std::vector<std::int32_t>& numbers) {
    for (;;) {
      const std::size_t at = in.position();
      int read = 0;
      std::string_view raw, line;
      while (in.nextline(raw)) {
        ++read;
        line = trimleft(linecontent(raw));
        if (!line.empty()) break;
      }
      if (line.empty() || line[0] != 'T') {
        in.seek(at);
        return true;
      }
      linesparsed += read;
      long long number = 0;
      if (!fieldscanner(line, 1).number(number, 10, int32lo, int32hi)) return false;
      numbers.push_back(static_cast<std::int32_t>(number));
    }
  }
  int line() const { return linesparsed; }
  // The text read from `from` up to where the next line starts.
  std::string_view since(std::size_t from) const { return in.text().substr(from, in.position() - from); }
  // Where the last line read starts, and where the next one will.
  std::size_t laststart() const { return linestart; }
  std::size_t position() const { return in.position(); }
  // Whether the last line read ended in "\r\n".
  bool lastcrlf() const { return crlfend; }

  bool blanksend = false;  // a "~" with blanks after it ends a text
  bool fread = false;      // texts as an area file's reader takes them (fread_string)
  bool bad = false;        // a text ended by a "~" with more of the record after it on its line

 private:
  linereader& in;
  int& linesparsed;
  std::size_t linestart = 0;
  bool crlfend = false;
};

flagwords wordform(bool number, std::uint32_t bits);

// An area file's number as its reader's fread_number takes it: blanks, a sign, digits, and
// more such numbers added on after "|" ("8|16|1024"); s is left after it. False where no
// number stands there (the servers end the boot) or the sum leaves 32 bits.
bool freadnumber(std::string_view& s, long long& value) {
  long long sum = 0;
  for (;;) {
    s = trimleft(s);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
      negative = s.front() == '-';
      s.remove_prefix(1);
    }
    if (s.empty() || !std::isdigit(static_cast<unsigned char>(s.front()))) return false;
    long long n = 0;
    while (!s.empty() && std::isdigit(static_cast<unsigned char>(s.front()))) {
      n = n * 10 + (s.front() - '0');
      if (n > int32hi) return false;
      s.remove_prefix(1);
    }
    sum += negative ? -n : n;
    if (sum < int32lo || sum > int32hi) return false;
    if (s.empty() || s.front() != '|') break;
    s.remove_prefix(1);
  }
  value = sum;
  return true;
}

// ROM's flag letter: "A" to "Z" bits 0 to 25, "a" on bit 26; 0 past "f" (bit 31), which 32
// bits cannot hold.
long long romletterbit(char c) {
  if (c >= 'A' && c <= 'Z') return 1LL << (c - 'A');
  if (c >= 'a' && c <= 'f') return 1LL << (26 + c - 'a');
  return 0;
}

// A flags word as ROM's fread_flag takes it: letters, each adding its bit ("AD" is bits 0 and
// 3), then digits, which go on the number as decimal digits; a "|" adds the flags after it;
// a "-" first makes the whole negative. letters tells whether any letter was read. False
// where nothing of it stands there, or a letter or the sum leaves 32 bits.
bool freadflag(std::string_view& s, long long& value, bool& letters) {
  std::vector<std::pair<bool, long long>> terms;  // each "|" part: negative, its own value
  for (;;) {
    s = trimleft(s);
    bool negative = false;
    if (!s.empty() && s.front() == '-') {
      negative = true;
      s.remove_prefix(1);
    }
    long long n = 0;
    bool any = false;
    if (s.empty() || !std::isdigit(static_cast<unsigned char>(s.front())))
      while (!s.empty() && std::isalpha(static_cast<unsigned char>(s.front()))) {
        const long long bit = romletterbit(s.front());
        if (bit == 0) return false;
        n += bit;
        any = letters = true;
        if (n > 0xFFFFFFFFLL) return false;
        s.remove_prefix(1);
      }
    while (!s.empty() && std::isdigit(static_cast<unsigned char>(s.front()))) {
      n = n * 10 + (s.front() - '0');
      any = true;
      if (n > 0xFFFFFFFFLL) return false;
      s.remove_prefix(1);
    }
    if (!any) return false;
    terms.emplace_back(negative, n);
    if (s.empty() || s.front() != '|') break;
    s.remove_prefix(1);
  }
  // Each part adds the parts after it before its own sign applies, as the reader recurses.
  long long sum = 0;
  for (auto it = terms.rbegin(); it != terms.rend(); ++it) {
    sum += it->second;
    if (it->first) sum = -sum;
    if (sum < -0xFFFFFFFFLL || sum > 0xFFFFFFFFLL) return false;
  }
  if (sum < int32lo || sum > 0xFFFFFFFFLL) return false;
  value = sum;
  return true;
}

// Numbers of an area file's line, each read by fread_number, and nothing after them.
template <std::size_t n>
bool freadnumbers(std::string_view line, std::array<long long, n>& values) {
  for (auto& v : values)
    if (!freadnumber(line, v)) return false;
  return trimleft(line).empty();
}

// An area room's flags line: its unused first number, its flags (ROM's letters or a number)
// and its sector.
bool readareaflags(std::string_view line, troom& room) {
  long long area = 0, flags = 0, sector = 0;
  bool letters = false;
  if (!freadnumber(line, area)) return false;
  const bool flagsread = room.forms.family == serverfamily::rom ? freadflag(line, flags, letters) : freadnumber(line, flags);
  if (!flagsread || !freadnumber(line, sector) || !trimleft(line).empty()) return false;
  if (sector < std::numeric_limits<std::int16_t>::min() || sector > std::numeric_limits<std::int16_t>::max())
    return false;
  room.forms.areafield = static_cast<std::int32_t>(area);
  room.roombitv = static_cast<std::int32_t>(static_cast<std::uint32_t>(flags));
  room.sectortype = static_cast<std::int16_t>(sector);
  room.forms.sixfield = false;
  room.forms.flags = letters ? flagwords::letters : wordform(true, static_cast<std::uint32_t>(flags));
  return true;
}

bool digitsonly(std::string_view w) {
  for (char c : w)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return !w.empty();
}

// What a flag word's way of writing says about the room's form: letters, a number, or
// nothing ("0" is both).
flagwords wordform(bool number, std::uint32_t bits) {
  if (!number) return flagwords::letters;
  return bits != 0 ? flagwords::numbers : flagwords::unsaid;
}

flagwords together(flagwords a, flagwords b) {
  if (a == flagwords::letters || b == flagwords::letters) return flagwords::letters;
  if (a == flagwords::numbers || b == flagwords::numbers) return flagwords::numbers;
  return flagwords::unsaid;
}

// The flags word of a three-field flags line: a word of digits is a decimal number, any
// other goes through bitvtonum.
bool threefieldword(const std::string& w, std::uint32_t& bits, flagwords& form) {
  if (digitsonly(w)) {
    errno = 0;
    const unsigned long long value = std::strtoull(w.c_str(), nullptr, 10);
    if (errno == ERANGE || value > std::numeric_limits<std::uint32_t>::max()) return false;
    bits = static_cast<std::uint32_t>(value);
    form = wordform(true, bits);
    return true;
  }
  bits = static_cast<std::uint32_t>(titem::bitvtonum(w));
  form = flagwords::letters;
  return true;
}

// A flag word of a six-field flags line, as tbaMUD reads it: lower-case "a" to "z" are bits
// 0 to 25 and upper-case "A" to "F" bits 26 to 31, combined; a word of digits (and "-") is a
// decimal number, of which the low 32 bits count.
bool sixfieldword(const std::string& w, std::uint32_t& bits, flagwords& form) {
  bool number = true;
  std::uint32_t letters = 0;
  for (char c : w) {
    if (c >= 'a' && c <= 'z') letters |= std::uint32_t{1} << (c - 'a');
    if (c >= 'A' && c <= 'F') letters |= std::uint32_t{1} << (26 + c - 'A');
    if (!std::isdigit(static_cast<unsigned char>(c)) && c != '-') number = false;
  }
  if (number) {
    errno = 0;
    const long long value = std::strtoll(w.c_str(), nullptr, 10);
    if (errno == ERANGE) return false;
    letters = static_cast<std::uint32_t>(value);
  }
  bits = letters;
  form = wordform(number, bits);
  return true;
}

// The flags line, in either form: "zone w1 w2 w3 w4 sector" (the first six fields, as tbaMUD
// reads them) or "zone flags sector". The zone number is not used.
bool readflagsline(std::string_view line, troom& room) {
  long long sector = 0, zone = 0;
  std::array<std::string, 4> words;
  {
    fieldscanner fields(line);
    bool six = fields.number(zone, 0, -anylong, anylong);
    for (auto& w : words) six = six && fields.word(w);
    if (six && fields.number(sector, 10, -anylong, anylong)) {
      if (sector < std::numeric_limits<std::int16_t>::min() || sector > std::numeric_limits<std::int16_t>::max())
        return false;
      std::array<std::uint32_t, 4> bits{};
      flagwords form = flagwords::unsaid;
      for (std::size_t i = 0; i < words.size(); ++i) {
        flagwords f = flagwords::unsaid;
        if (!sixfieldword(words[i], bits[i], f)) return false;
        form = together(form, f);
      }
      room.roombitv = static_cast<std::int32_t>(bits[0]);
      room.morebitv = {bits[1], bits[2], bits[3]};
      room.sectortype = static_cast<std::int16_t>(sector);
      room.forms.sixfield = true;
      room.forms.flags = form;
      return true;
    }
  }
  fieldscanner fields(line);
  std::string flags;
  if (!fields.number(zone, 0, -anylong, anylong) || !fields.word(flags) ||
      !fields.number(sector, 10, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()))
    return false;
  std::uint32_t bits = 0;
  if (!threefieldword(flags, bits, room.forms.flags)) return false;
  room.roombitv = static_cast<std::int32_t>(bits);
  room.sectortype = static_cast<std::int16_t>(sector);
  room.forms.sixfield = false;
  return true;
}

// A text and the line that ends it. A text with a final line break, or an empty one, gets
// "~" on a line of its own; one without gets it on its last line where its file writes texts
// so, and otherwise a line end first, in the colour in force, so that the "~" stands alone.
void appendtext(std::string& out, const std::string& text, const colorarray& colors, std::uint8_t basecolor,
                bool tildelast, colordialect dialect) {
  if (text.empty() || text.back() == '\n' || tildelast) {
    out += reparsecolors(text, colors, basecolor, dialect);
    out += "~\n";
    return;
  }
  colorarray withend = colors;
  if (withend && withend->size() >= text.size()) {
    withend->resize(text.size());
    withend->push_back(withend->back());
  }
  out += reparsecolors(text + '\n', withend, basecolor, dialect);
  out += "~\n";
}

// Letters "a" to "z", "A" to "F" for bits 0 to 31, as tbaMUD writes them; "0" for none.
std::string tbamudletters(std::uint32_t bits) {
  static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEF";
  std::string out;
  for (int bit = 0; bit < 32; ++bit)
    if (bits & (std::uint32_t{1} << bit)) out += letters[bit];
  return out.empty() ? "0" : out;
}

// A flag word of the flags line in the room's form. Letters of a three-field line stand only
// for bits 0 to 21; flags with a higher bit set are written as a decimal number there, which
// reads back as the same bits.
std::string flagsword(std::uint32_t bits, const roomforms& forms) {
  if (areafamily(forms.family)) {
    // ROM writes letters, "A" for bit 0; Merc and Envy read numbers only.
    // fread_number reads a signed number: bit 31 is a sign there.
    if (forms.family != serverfamily::rom) return std::to_string(static_cast<std::int32_t>(bits));
    if (forms.flags == flagwords::numbers || bits == 0) return std::to_string(bits);
    static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdef";
    std::string out;
    for (int bit = 0; bit < 32; ++bit)
      if (bits & (std::uint32_t{1} << bit)) out += letters[bit];
    return out;
  }
  if (forms.flags == flagwords::numbers) return std::to_string(bits);
  if (forms.sixfield) return tbamudletters(bits);
  if (bits >> 22) return std::to_string(bits);
  return titem::bitvtostr(static_cast<std::int32_t>(bits));
}

std::string withcrlf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16 + 1);
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// Reads a text into text and colours, or, folding, only passes over its lines (and tells the
// one warning its markup may give, a code cut short at its end); either way source gets its
// lines. False where the record ends before the text does.
bool readtext(recordlines& lines, bool fold, std::string& text, colorarray& colors, foldedtext& source,
              std::uint8_t base, bool& lastline, colordialect dialect) {
  const std::size_t from = lines.position();
  if (fold) {
    bool endsonline = false;
    std::string_view last;
    if (!lines.skip(endsonline, last)) return false;
    lastline = lastline || endsonline;
    if (endsonline && dialect == colordialect::ampersand && cutshortcode(last)) colorerror();
    source = {lines.since(from), true, lines.blanksend, dialect, lines.fread};
    return true;
  }
  if (!lines.collect(text, lastline)) return false;
  source = {lines.since(from), false, lines.blanksend, dialect, lines.fread};
  colors = parsecolors(text, base, dialect);
  return true;
}

// The next line of an area room that holds more than blanks, without the blanks before it
// (the servers' fread_letter passes over them).
bool nextfield(recordlines& lines, std::string_view& line) {
  while (lines.nextnonblank(line)) {
    line = trimleft(line);
    if (!line.empty()) return true;
  }
  return false;
}

// A line of a kept text ("C clan~", "O owner~"): its text on the line, after the letter.
bool keptstring(std::string_view rest) {
  rest = trimleft(rest);
  const std::size_t tilde = rest.find('~');
  return tilde != std::string_view::npos && trimleft(rest.substr(tilde + 1)).empty();
}

// The lines read from `from` on, their line ends made "\n" (a record is written with "\n"
// and given its file's line ends afterwards). Every CR of a run that ends a line goes, not
// only the last: "s\r\r\n" kept as "s\r\n" would be written back as a line ending in a CR
// of its own and read again as another text. The servers' fread_string drops a CR wherever
// it stands.
std::string plainends(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      std::size_t run = i;
      while (run < text.size() && text[run] == '\r') ++run;
      if (run < text.size() && text[run] == '\n') {
        i = run - 1;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

// The rest of an area room after its number line, as Merc's, ROM's and Envy's load_rooms read
// it; the room's number, endmarker for "#0", or malformed.
std::int32_t readarearoom(troom& room, recordlines& lines, std::string_view numberline) {
  std::string_view rest = numberline.substr(1);
  long long number = 0;
  if (!freadnumber(rest, number) || !trimleft(rest).empty()) return malformed;
  if (number == 0) return endmarker;
  if (number < 0 || number > maxroomnumber) return malformed;
  room.vnum = static_cast<std::int32_t>(number);
  bool lastline = false;
  if (!lines.tildeline(room.roomname)) return malformed;
  if (!readtext(lines, room.readfolded, room.roomdescription, room.roomdescription_colors, room.roomdescription_source,
                ROOM_DESCRIPTION_COLOR, lastline, room.readdialect))
    return malformed;
  std::string_view line;
  if (!nextfield(lines, line) || !readareaflags(line, room)) return malformed;
  bool exitsorextras = false;  // a "D" or "E" read
  room.forms.keptfirst = false;
  auto keep = [&](std::size_t from) {
    if (room.keptlines.empty()) room.forms.keptfirst = !exitsorextras;
    room.keptlines += plainends(lines.since(from));
  };
  for (;;) {
    if (!nextfield(lines, line)) return malformed;
    const std::size_t linestart = lines.laststart();
    const char letter = line.front();
    if ((letter == 'S' || letter == 's') && trimleft(line.substr(1)).empty()) {
      room.source.end = lines.position();
      room.forms.tildelast = lastline;
      room.forms.lowercaseend = letter == 's';
      return room.vnum;
    }
    if (letter == 'D' || letter == 'E') exitsorextras = true;
    if (letter == 'D') {
      std::array<long long, 1> dir{};
      if (!freadnumbers(line.substr(1), dir) || dir[0] < 0 || dir[0] >= direction_count) return malformed;
      auto& exit = room.dirfield[static_cast<std::size_t>(dir[0])];
      if (exit)
        quelmarlog(1, logformat("Exit D%d given twice in room %ld, line %d; the later one "
                                "replaces the earlier.\n",
                                static_cast<int>(dir[0]), static_cast<long>(room.vnum), lines.line()));
      exit = std::make_unique<tdirfield>();
      if (!readtext(lines, room.readfolded, exit->description, exit->description_colors, exit->description_source,
                    EXTRA_DESCRIPTION_COLOR, lastline, room.readdialect) ||
          !lines.tildeline(exit->keywordlist))
        return malformed;
      // The lock as the file has it: the servers know 1 to 2 (Merc), 4 (ROM), 8 (Envy) and
      // take any other as no door.
      std::array<long long, 3> door{};
      if (!nextfield(lines, line) || !freadnumbers(line, door) || door[0] < std::numeric_limits<std::int16_t>::min() ||
          door[0] > std::numeric_limits<std::int16_t>::max())
        return malformed;
      exit->doorflag = static_cast<std::int16_t>(door[0]);
      exit->keynumber = static_cast<std::int32_t>(door[1]);
      exit->roomlinked = static_cast<std::int32_t>(door[2]);
      if (room.zonenumber == -1) room.zonenumber = static_cast<std::int16_t>(room.vnum / 100);
      if (exit->roomlinked != -1) exit->rroomlinked = linkslot(exit->roomlinked, room.zonenumber);
      continue;
    }
    if (letter == 'E') {
      if (!trimleft(line.substr(1)).empty()) return malformed;
      ++room.roomextrasused;
      if (static_cast<std::size_t>(room.roomextrasused) >= room.roomextra.size())
        room.roomextra.resize(room.roomextrasused + 1);
      auto& extra = room.roomextra[static_cast<std::size_t>(room.roomextrasused)];
      extra = std::make_unique<troomextra>();
      if (!lines.tildeline(extra->keywordlist) ||
          !readtext(lines, room.readfolded, extra->description, extra->description_colors, extra->description_source,
                    EXTRA_DESCRIPTION_COLOR, lastline, room.readdialect))
        return malformed;
      continue;
    }
    // ROM's heal and mana rates and its clan and owner, GodWars' room texts: kept as read.
    std::array<long long, 1> rate{};
    if ((letter == 'H' || letter == 'M') && freadnumbers(line.substr(1), rate)) {
      keep(linestart);
      continue;
    }
    if ((letter == 'C' || letter == 'O') && keptstring(line.substr(1))) {
      keep(linestart);
      continue;
    }
    if (letter == 'T' && trimleft(line.substr(1)).empty()) {
      // Its input, its output to the room and to the one who typed it, its name, then its
      // type, power and mobile.
      for (int text = 0; text < 4; ++text) {
        bool ended = false;
        std::string_view last;
        if (!lines.skip(ended, last)) return malformed;
      }
      std::array<long long, 3> numbers{};
      if (!nextfield(lines, line) || !freadnumbers(line, numbers)) return malformed;
      keep(linestart);
      continue;
    }
    return malformed;
  }
}

}  // namespace

std::int32_t troom::load(linereader& in, int& linesparsed) {
  recordlines lines(in, linesparsed);
  lines.blanksend = readblanksend;
  lines.fread = areafamily(forms.family);
  forms.blanksend = readblanksend;
  forms.dialect = readdialect;
  std::string_view line;
  bool lastline = false;  // a text ended on its last line
  source = recordspan{};
  source.before = lines.position();

  // Room number, or the end of the file or its end marker where a record would begin: "$",
  // a number from 99999 up, or a number line with nothing but "$" after it (CircleMUD 2.20).
  if (areafamily(forms.family)) {
    if (!nextfield(lines, line)) return endoffile;
    if (line[0] != '#') return malformed;
    source.begin = lines.laststart();
    forms.crlf = lines.lastcrlf();
    return readarearoom(*this, lines, line);
  }
  if (!lines.nextstructural(line)) return endoffile;
  if (line[0] == '$') return endmarker;
  if (line[0] != '#') return malformed;
  source.begin = lines.laststart();
  forms.crlf = lines.lastcrlf();
  long long number = 0;
  const bool numbered = fieldscanner(line, 1).number(number, 0, -anylong, anylong);
  if (numbered && number >= endrecordnumber) return endmarker;
  if (lines.onlyendmarkerleft()) return endmarker;
  if (!numbered || number < 0 || number > maxroomnumber) return malformed;
  vnum = static_cast<std::int32_t>(number);

  if (!lines.tildeline(roomname)) return malformed;

  if (!readtext(lines, readfolded, roomdescription, roomdescription_colors, roomdescription_source, ROOM_DESCRIPTION_COLOR,
                lastline, readdialect))
    return malformed;

  if (!lines.nextnonblank(line) || !readflagsline(line, *this)) return malformed;

  // Exits and extra descriptions, in any order, up to "S".
  for (;;) {
    if (!lines.nextnonblank(line)) return malformed;
    if (line[0] == 'S') {
      if (!lines.triggers(triggers)) return malformed;
      source.end = lines.position();
      forms.tildelast = lastline;
      return vnum;
    }
    if (line[0] == 'D') {
      long long dir = 0;
      if (!fieldscanner(line, 1).number(dir, 0, 0, direction_count - 1)) return malformed;
      auto& exit = dirfield[static_cast<std::size_t>(dir)];
      if (exit)
        quelmarlog(1, logformat("Exit D%d given twice in room %ld, line %d; the later one "
                                "replaces the earlier.\n",
                                static_cast<int>(dir), static_cast<long>(vnum), lines.line()));
      exit = std::make_unique<tdirfield>();
      if (!readtext(lines, readfolded, exit->description, exit->description_colors, exit->description_source,
                    EXTRA_DESCRIPTION_COLOR, lastline, readdialect))
        return malformed;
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
      if (exit->roomlinked != -1) exit->rroomlinked = linkslot(link, zonenumber);
      // tbaMUD's hidden doors are 3 and 4; the other servers know 0 to 2 only.
      if (door < 0 || door > maxdoorflag(*this)) {
        quelmarlog(1, logformat("Incorrect door flag in room %ld,resetted to 0.\n",
                                static_cast<long>(vnum)));
        door = 0;
      }
      exit->doorflag = static_cast<std::int16_t>(door);
      continue;
    }
    if (line[0] == 'E') {
      // The servers keep a room's extra descriptions in a list of any length.
      ++roomextrasused;
      if (static_cast<std::size_t>(roomextrasused) >= roomextra.size()) roomextra.resize(roomextrasused + 1);
      auto& extra = roomextra[static_cast<std::size_t>(roomextrasused)];
      extra = std::make_unique<troomextra>();
      if (!lines.tildeline(extra->keywordlist)) return malformed;
      if (!readtext(lines, readfolded, extra->description, extra->description_colors, extra->description_source,
                    EXTRA_DESCRIPTION_COLOR, lastline, readdialect))
        return malformed;
      continue;
    }
    return malformed;
  }
}

std::pair<std::string, colorarray> textof(const std::string& text, const colorarray& colors, const foldedtext& source,
                                          std::uint8_t base) {
  if (!source.folded || !text.empty() || colors) return {text, colors};
  linereader in(linereader::borrowed{}, source.lines);
  int counted = 0;
  recordlines lines(in, counted);
  lines.blanksend = source.blanksend;
  lines.fread = source.freadstring;
  std::pair<std::string, colorarray> read;
  bool lastline = false;
  lines.collect(read.first, lastline);
  // Its warnings were told when the file was read.
  const quietlog quiet;
  read.second = parsecolors(read.first, base, source.dialect);
  return read;
}

std::string_view plaintextof(const std::string& text, const colorarray& colors, const foldedtext& source,
                             std::string& buffer) {
  if (!source.folded || !text.empty() || colors) return text;
  linereader in(linereader::borrowed{}, source.lines);
  int counted = 0;
  recordlines lines(in, counted);
  lines.blanksend = source.blanksend;
  lines.fread = source.freadstring;
  bool lastline = false;
  lines.collect(buffer, lastline);
  stripcolors(buffer, source.dialect);
  return buffer;
}

void unfoldtext(std::string& text, colorarray& colors, foldedtext& source, std::uint8_t base) {
  if (!source.folded) return;
  if (text.empty() && !colors) std::tie(text, colors) = textof(text, colors, source, base);
  source.folded = false;
}

void foldtext(std::string& text, colorarray& colors, foldedtext& source) {
  if (source.lines.empty()) return;
  std::string().swap(text);
  colors.reset();
  source.folded = true;
}

void tdirfield::unfold() { unfoldtext(description, description_colors, description_source, EXTRA_DESCRIPTION_COLOR); }

void troomextra::unfold() { unfoldtext(description, description_colors, description_source, EXTRA_DESCRIPTION_COLOR); }

void troom::unfolddescription() {
  unfoldtext(roomdescription, roomdescription_colors, roomdescription_source, ROOM_DESCRIPTION_COLOR);
}

void troom::unfold() {
  unfolddescription();
  for (auto& exit : dirfield)
    if (exit) exit->unfold();
  for (auto& extra : roomextra)
    if (extra) extra->unfold();
}

void troom::fold() {
  foldtext(roomdescription, roomdescription_colors, roomdescription_source);
  for (auto& exit : dirfield)
    if (exit) foldtext(exit->description, exit->description_colors, exit->description_source);
  for (auto& extra : roomextra)
    if (extra) foldtext(extra->description, extra->description_colors, extra->description_source);
}

namespace {

// Folded, and not written since: the string and colours still empty.
bool stillfolded(const std::string& text, const colorarray& colors, const foldedtext& source) {
  return source.folded && text.empty() && !colors;
}

}  // namespace

bool troom::wholly_folded() const {
  if (!stillfolded(roomdescription, roomdescription_colors, roomdescription_source)) return false;
  for (const auto& exit : dirfield)
    if (exit && !stillfolded(exit->description, exit->description_colors, exit->description_source)) return false;
  for (const auto& extra : roomextra)
    if (extra && !stillfolded(extra->description, extra->description_colors, extra->description_source)) return false;
  return true;
}

namespace {

// Appends n in decimal, as printf's %d and %ld write it.
template <class number>
void addnumber(std::string& out, number n) {
  char digits[24];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
}

// Appends n in decimal and then the byte after.
template <class number>
void addnumber(std::string& out, number n, char after) {
  addnumber(out, n);
  out += after;
}

// Whether a line of a text before its last one ends in "~" and blanks: read as CircleMUD
// reads, it would end the text there (the writer keeps such a line with a code after it).
bool tildeinside(std::string_view lines) {
  std::size_t at = 0;
  for (;;) {
    const std::size_t end = lines.find('\n', at);
    if (end == std::string_view::npos || end + 1 >= lines.size()) return false;  // the last line
    const std::string_view line = trimright(lines.substr(at, end - at));
    if (!line.empty() && line.back() == '~') return true;
    at = end + 1;
  }
}

// Whether a text is what its lines read to (still folded, or read in and not changed).
bool readsas(const std::string& text, const colorarray& colors, const foldedtext& source, std::uint8_t base) {
  if (stillfolded(text, colors, source)) return true;
  foldedtext lines = source;
  lines.folded = true;
  const auto read = textof(std::string(), std::nullopt, lines, base);
  return read.first == text && read.second == colors;
}

// A text's lines as they stand in the file; in a record of "\r\n" line ends, with "\n" ones (the
// record takes its line ends as a whole).
void appendlines(std::string& out, std::string_view lines, bool crlf) {
  for (std::size_t at = 0; at < lines.size();) {
    std::size_t end = lines.find('\n', at);
    if (end == std::string_view::npos) end = lines.size();
    std::string_view line = lines.substr(at, end - at);
    if (crlf && line.ends_with('\r')) line.remove_suffix(1);
    out += line;
    out += '\n';
    at = end + 1;
  }
}

// A text as the record writes it, marked up (a folded one as its lines read).
void writetext(std::string& out, const std::string& text, const colorarray& colors, const foldedtext& source,
               std::uint8_t base, const roomforms& forms) {
  if (forms.dialect == colordialect::tbamud && !source.lines.empty() && source.dialect == forms.dialect &&
      !tildeinside(source.lines) && readsas(text, colors, source, base)) {
    // tbaMUD's codes say one thing in more ways than the writer writes them ("@n" twice, a
    // colour set again): a text as its lines read goes out as those lines.
    appendlines(out, source.lines, forms.crlf);
    return;
  }
  const auto [plain, plaincolors] = textof(text, colors, source, base);
  const std::size_t at = out.size();
  appendtext(out, plain, plaincolors, base, forms.tildelast, forms.dialect);
  // An area file's reader passes over the blanks and blank lines before a text: one written
  // starting with a blank (no code before it) starts with a code for its base colour, the
  // colour its first character has then, which reads as nothing else.
  if (areafamily(forms.family) && at < out.size() && (trimmable(out[at]) || out[at] == '\n')) {
    if (forms.dialect == colordialect::tbamud) {
      out.insert(at, "@n");
    } else if (const char letter = colorletter(base); letter != 0) {
      out.insert(at, {'&', letter});
    }
  }
}

}  // namespace

std::int32_t troom::save(std::string& out) {
  const std::size_t start = out.size();
  out += '#';
  addnumber(out, vnum, '\n');
  out += roomname;
  out += "~\n";
  writetext(out, roomdescription, roomdescription_colors, roomdescription_source, ROOM_DESCRIPTION_COLOR, forms);
  const auto bits = static_cast<std::uint32_t>(roombitv);
  const bool area = areafamily(forms.family);
  addnumber(out, area ? forms.areafield : std::int32_t{zonenumber}, ' ');
  out += flagsword(bits, forms);
  if (forms.sixfield)
    for (const auto word : morebitv) {
      out += ' ';
      out += flagsword(word, forms);
    }
  out += ' ';
  addnumber(out, sectortype, '\n');
  if (area && forms.keptfirst) out += keptlines;
  for (int d = 0; d < direction_count; ++d) {
    const tdirfield* exit = dirfield[static_cast<std::size_t>(d)].get();
    if (!exit) continue;
    out += 'D';
    addnumber(out, d, '\n');
    writetext(out, exit->description, exit->description_colors, exit->description_source, EXTRA_DESCRIPTION_COLOR,
              forms);
    out += exit->keywordlist;
    out += "~\n";
    addnumber(out, exit->doorflag, ' ');
    addnumber(out, static_cast<int>(exit->keynumber), ' ');
    addnumber(out, exit->roomlinked, '\n');
  }
  for (const auto& extra : roomextra) {
    if (!extra) continue;
    out += "E\n";
    out += extra->keywordlist;
    out += "~\n";
    writetext(out, extra->description, extra->description_colors, extra->description_source, EXTRA_DESCRIPTION_COLOR,
              forms);
  }
  if (area) {
    if (!forms.keptfirst) out += keptlines;
    out += forms.lowercaseend ? "s\n" : "S\n";
  } else {
    out += "S\n";
  }
  for (std::int32_t t : triggers) {
    out += "T ";
    addnumber(out, t, '\n');
  }
  if (forms.crlf) {
    const std::string lines = withcrlf(std::string_view(out).substr(start));
    out.replace(start, std::string::npos, lines);
  }
  return 1;
}
