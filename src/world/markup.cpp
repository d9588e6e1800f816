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
// warning where the colours are kept.
namespace {

// The plain text is never longer than the marked-up one, so it is written over s in place;
// cols (null where the colours are not wanted) takes a colour a character of it. Returns
// the plain text's length.
std::size_t stripmarkup(std::string& s, std::uint8_t basecolor, char* cols) {
  const std::size_t n = s.size();
  char* text = s.data();
  std::size_t out = 0;
  std::uint8_t current = basecolor;
  std::size_t i = 0;
  auto literal = [&](std::size_t count) {
    std::memmove(text + out, text + i, count);
    if (cols != nullptr) std::memset(cols + out, current, count);
    out += count;
    i += count;
  };
  while (i < n) {
    // The run of text up to the next "&", all in the colour in force. Until the first code
    // the text is already where it belongs.
    const void* amp = std::memchr(text + i, '&', n - i);
    const std::size_t stop = amp != nullptr ? static_cast<std::size_t>(static_cast<const char*>(amp) - text) : n;
    literal(stop - i);
    if (i == n) break;
    const std::uint8_t c = i + 1 < n ? lettercolor(text[i + 1]) : 0;
    if (c == 0) {
      literal(1);
      continue;
    }
    if (i + 2 >= n) {
      // "&" and a code letter last: no character left to colour.
      if (cols != nullptr) colorerror();
      literal(n - i);
      break;
    }
    current = c;
    text[out] = text[i + 2];
    if (cols != nullptr) cols[out] = static_cast<char>(current);
    ++out;
    i += 3;
  }
  s.resize(out);
  return out;
}

}  // namespace

colorarray parsecolors(std::string& s, std::uint8_t basecolor) {
  // The colours go into a buffer of the whole length, cut to length at the end (a zone file
  // holds megabytes of descriptions).
  std::string colors(s.size(), '\0');
  colors.resize(stripmarkup(s, basecolor, colors.data()));
  return colors;
}

void stripcolors(std::string& s) { stripmarkup(s, 0, nullptr); }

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
