// The inline colour markup of descriptions: "&" and a code letter set the colour of the text
// after it. Conversion between marked-up text and plain text with one colour per character.
#include <algorithm>
#include <array>
#include <cstring>

#include "core/log.h"
#include "world/format.h"

namespace {

// Code letters of the colours 1..15, in colour order.
constexpr const char colorletters[] = "bgcrmywKBGCRMYW";


// The characters that may need a code before them when written: "&", "~" and the newline.
constexpr std::array<bool, 256> looktable = [] {
  std::array<bool, 256> table{};
  table['&'] = table['~'] = table['\n'] = true;
  return table;
}();

// The colour of every character as a code letter, 0 for the characters that are none.
constexpr std::array<std::uint8_t, 256> lettertable = [] {
  std::array<std::uint8_t, 256> table{};
  for (int i = 0; i < 15; ++i) table[static_cast<unsigned char>(colorletters[i])] = static_cast<std::uint8_t>(i + 1);
  return table;
}();

// Whether the line end at k needs a code before it: after a "\r" (which the line end would
// take in), or where the line's last character is "~", blanks after it aside (it would end
// the text when read).
bool needscodebeforeend(std::string_view text, std::size_t k) {
  if (text[k - 1] == '\r') return true;
  while (k > 0 && (text[k - 1] == ' ' || text[k - 1] == '\t' || text[k - 1] == '\r')) --k;
  return k > 0 && text[k - 1] == '~';
}

// Reads marked-up text into plain text and colours in place: the plain text is never longer
// than the marked-up one, so it is written over the string; the colours go into a buffer of the
// whole length, cut to length at the end (a zone file holds megabytes of descriptions). Runs
// up to the next marker are taken whole (until the first code the text is already where it
// belongs); at a marker, code(reader) takes what stands there. Without keepcolors only the
// plain text is made (the result is then empty).
class inplaceparse {
 public:
  inplaceparse(std::string& s, std::uint8_t basecolor, bool keepcolors)
      : current(basecolor),
        str(s),
        colors(keepcolors ? s.size() : 0, '\0'),
        text(s.data()),
        cols(keepcolors ? colors.data() : nullptr),
        n(s.size()) {}

  template <class takecode>
  colorarray run(char marker, takecode code) {
    while (i < n) {
      const void* at = std::memchr(text + i, marker, n - i);
      const std::size_t stop = at != nullptr ? static_cast<std::size_t>(static_cast<const char*>(at) - text) : n;
      literal(stop - i);
      if (i == n) break;
      code(*this);
    }
    str.resize(out);
    colors.resize(out);
    return std::move(colors);
  }
  // The next count characters as they are, in the colour in force.
  void literal(std::size_t count) {
    std::memmove(text + out, text + i, count);
    if (cols != nullptr) std::memset(cols + out, current, count);
    out += count;
    i += count;
  }
  // One character of plain text in a colour, for what the marked-up text holds from i on, of
  // `taken` characters.
  void put(char c, std::uint8_t color, std::size_t taken) {
    if (cols != nullptr) cols[out] = static_cast<char>(color);
    text[out++] = c;
    i += taken;
  }
  bool keepscolors() const { return cols != nullptr; }
  char at(std::size_t k) const { return i + k < n ? text[i + k] : '\0'; }
  std::size_t left() const { return n - i; }
  void skip(std::size_t count) { i += count; }

  std::uint8_t current;

 private:
  std::string& str;
  std::string colors;
  char* text;
  char* cols;
  std::size_t n;
  std::size_t out = 0;
  std::size_t i = 0;
};

}  // namespace

void colorerror() { quelmarlog(1, "Error in parsing colors\n"); }

// The "&" of a trailing pair "&" and a code letter starts a code unless it is the character
// coloured by a code begun two characters before; so the pairs that end the text, counted
// back, start and end codes in turn.
bool cutshortcode(std::string_view text) {
  std::size_t pairs = 0;
  for (std::size_t end = text.size(); end >= 2 && text[end - 2] == '&' && lettercolor(text[end - 1]) != 0; end -= 2) ++pairs;
  return pairs % 2 == 1;
}

char colorletter(std::uint8_t color) {
  if (color < 1 || color > 15) return 0;
  return colorletters[color - 1];
}

std::uint8_t lettercolor(char letter) { return lettertable[static_cast<unsigned char>(letter)]; }

// A code is "&", a code letter and the character it colours. An "&" followed by anything
// else (a blank, another "&", the line end, nothing) is a literal "&" in the colour in force.
// A code cut short by the end of the text keeps its two characters as literal text, with a
// warning.
namespace {

colorarray parseampersand(std::string& s, std::uint8_t basecolor, bool keepcolors) {
  return inplaceparse(s, basecolor, keepcolors).run('&', [](inplaceparse& r) {
    const std::uint8_t c = lettercolor(r.at(1));
    if (c == 0 || r.left() < 2) {
      r.literal(1);
    } else if (r.left() == 2) {
      // "&" and a code letter last: no character left to colour.
      if (r.keepscolors()) colorerror();
      r.literal(2);
    } else {
      r.current = c;
      r.put(r.at(2), c, 3);
    }
  });
}

}  // namespace

colorarray parsecolors(std::string& s, std::uint8_t basecolor) { return parseampersand(s, basecolor, true); }

void stripcolors(std::string& s) { parseampersand(s, 0, false); }

// A code is written where the colour changes, and around every character that would read
// back as something else without one: before a literal "&" followed by a code letter (it
// would start a code), before a "~" that starts a line (the end of the text), and before a
// newline right after a carriage return (the pair reads as a plain line end) or right after
// a "~" (a line ending in "~" ends the text). Characters without a usable colour keep the
// colour in force.
std::string reparsecolors(std::string_view text, const colorarray& colors, std::uint8_t basecolor) {
  // At most a code of two characters before every character; cut to length at the end.
  std::string out(3 * text.size(), '\0');
  char* o = out.data();
  const std::size_t known = colors ? colors->size() : 0;
  const char* given = colors ? colors->data() : nullptr;
  std::uint8_t current = basecolor;
  bool usable = colorletter(current) != 0;  // whether the colour in force has a code letter
  const std::size_t n = text.size();
  std::size_t k = 0;
  while (k < n) {
    // Most characters go out as they are: a run in the colour in force, with no character
    // that may need a code.
    if (usable) {
      std::size_t end = k;
      const std::size_t coloured = std::min(n, known);
      while (end < coloured && static_cast<std::uint8_t>(given[end]) == current &&
             !looktable[static_cast<unsigned char>(text[end])])
        ++end;
      if (end >= coloured)
        while (end < n && !looktable[static_cast<unsigned char>(text[end])]) ++end;
      std::memcpy(o, text.data() + k, end - k);
      o += end - k;
      k = end;
      if (k == n) break;
    }
    const char ch = text[k];
    std::uint8_t color = current;
    if (k < known) color = static_cast<std::uint8_t>(given[k]);
    if (colorletter(color) == 0) color = current;
    if (colorletter(color) == 0) color = 7;
    const bool linestart = k == 0 || text[k - 1] == '\n';
    const bool needscode = (ch == '&' && k + 1 < n && lettercolor(text[k + 1]) != 0) ||
                           (ch == '~' && linestart) || (ch == '\n' && k > 0 && needscodebeforeend(text, k));
    if (color != current || needscode) {
      *o++ = '&';
      *o++ = colorletter(color);
      current = color;
      usable = true;
    }
    *o++ = ch;
    ++k;
  }
  out.resize(static_cast<std::size_t>(o - out.data()));
  return out;
}

namespace {

// tbaMUD's code letters of the colours 0..15.
constexpr const char tbamudletters[] = "dbgcrmywDBGCRMYW";

constexpr std::array<std::int8_t, 256> tbamudtable = [] {
  std::array<std::int8_t, 256> table{};
  table.fill(-1);
  for (int i = 0; i < 16; ++i) table[static_cast<unsigned char>(tbamudletters[i])] = static_cast<std::int8_t>(i);
  return table;
}();

// Whether what is written so far ends a line that would end the text when read: its last
// character a "~", blanks after it aside, or a carriage return (which the line end would take
// in).
bool endsbadly(std::string_view out) {
  if (!out.empty() && out.back() == '\r') return true;
  std::size_t k = out.size();
  while (k > 0 && (out[k - 1] == ' ' || out[k - 1] == '\t' || out[k - 1] == '\r')) --k;
  return k > 0 && out[k - 1] == '~';
}

}  // namespace

int tbamudlettercolor(char letter) { return tbamudtable[static_cast<unsigned char>(letter)]; }

char tbamudcolorletter(std::uint8_t color) { return tbamudletters[color & colorbits]; }

// "@" and the character after it: "@@" is a literal "@", "@n" and the colour letters set the
// colour of what follows; any other "@" is a character marked keptcode, and what follows it
// is read on as text.
namespace {

colorarray parsetbamudcodes(std::string& s, std::uint8_t basecolor, bool keepcolors) {
  return inplaceparse(s, basecolor, keepcolors).run('@', [basecolor](inplaceparse& r) {
    const char next = r.left() >= 2 ? r.at(1) : '\0';
    const int c = r.left() >= 2 ? tbamudlettercolor(next) : -1;
    if (next == '@') {
      r.put('@', r.current, 2);
    } else if (next == 'n') {
      r.current = basecolor;
      r.skip(2);
    } else if (c >= 0) {
      r.current = static_cast<std::uint8_t>(c == basecolor ? c | setbycode : c);
      r.skip(2);
    } else {
      r.put('@', static_cast<std::uint8_t>(r.current | keptcode), 1);
    }
  });
}

}  // namespace

colorarray parsetbamud(std::string& s, std::uint8_t basecolor) {
  colorarray colors = parsetbamudcodes(s, basecolor, true);
  // A colour goes on over a line break, which takes no code: every line break is normal.
  for (const char* nl = s.data(); (nl = static_cast<const char*>(std::memchr(nl, '\n', s.data() + s.size() - nl))) != nullptr; ++nl)
    (*colors)[static_cast<std::size_t>(nl - s.data())] = static_cast<char>(basecolor);
  return colors;
}

std::string reparsetbamud(std::string_view text, const colorarray& colors, std::uint8_t basecolor) {
  const std::size_t n = text.size();
  const std::size_t known = colors ? colors->size() : 0;
  const char* given = colors ? colors->data() : nullptr;
  std::string out;
  out.reserve(n + n / 8 + 8);
  // The code a character's colour byte stands for: "n" for normal.
  auto codeof = [&](std::size_t k) {
    const std::uint8_t c = k < known ? static_cast<std::uint8_t>(given[k]) : basecolor;
    if (shown(c) == basecolor && (c & setbycode) == 0) return 'n';
    return tbamudcolorletter(c);
  };
  // A kept code's "@" goes out as it stood, unless what now follows it would make another
  // code of it ("@", "n" or a colour letter typed after it): then it is a literal "@".
  auto kept = [&](std::size_t k) {
    if (text[k] != '@' || k >= known || (static_cast<std::uint8_t>(given[k]) & keptcode) == 0) return false;
    const char next = k + 1 < n ? text[k + 1] : '\0';
    return next != '@' && next != 'n' && tbamudlettercolor(next) < 0;
  };
  std::size_t lastshown = n;  // the last character that is no line break
  for (std::size_t k = n; k > 0; --k)
    if (text[k - 1] != '\n') {
      lastshown = k - 1;
      break;
    }
  char current = 'n';
  auto code = [&](char letter) {
    out += '@';
    out += letter;
    current = letter;
  };
  bool glued = false;  // the character after a kept "@" follows it with no code between
  for (std::size_t k = 0; k < n; ++k) {
    const char ch = text[k];
    if (ch == '\n') {
      if (endsbadly(out)) code(current);
      out += ch;
      glued = false;
      continue;
    }
    if (!glued) {
      const bool linestart = k == 0 || text[k - 1] == '\n';
      const char letter = codeof(k);
      if (letter != current || (ch == '~' && linestart)) code(letter);
    }
    glued = false;
    if (ch == '@') {
      if (kept(k)) {
        out += '@';
        glued = true;
      } else {
        out += "@@";
      }
    } else {
      out += ch;
    }
    if (k == lastshown && current != 'n' && !glued) code('n');
  }
  return out;
}

void stripcolors(std::string& s, colordialect dialect) {
  if (dialect == colordialect::tbamud)
    parsetbamudcodes(s, 0, false);
  else
    stripcolors(s);
}

colorarray parsecolors(std::string& s, std::uint8_t basecolor, colordialect dialect) {
  return dialect == colordialect::tbamud ? parsetbamud(s, basecolor) : parsecolors(s, basecolor);
}

std::string reparsecolors(std::string_view text, const colorarray& colors, std::uint8_t basecolor,
                          colordialect dialect) {
  return dialect == colordialect::tbamud ? reparsetbamud(text, colors, basecolor)
                                         : reparsecolors(text, colors, basecolor);
}

colordialect zonedialect(bool sixfield) { return sixfield ? colordialect::tbamud : colordialect::ampersand; }

const char* dialectname(colordialect dialect) {
  return dialect == colordialect::tbamud ? "tbaMUD's \"@\" codes" : "\"&\" codes";
}
