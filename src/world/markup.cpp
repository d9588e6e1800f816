// The inline colour markup of descriptions: "&" and a code letter set the colour of the text
// after it. Conversion between marked-up text and plain text with one colour per character.
#include <cstring>

#include "shell/log.h"
#include "world/format.h"

namespace {

// Code letters of the colours 1..15, in colour order.
constexpr const char colorletters[] = "bgcrmywKBGCRMYW";

void colorerror() { quelmarlog(1, "Error in parsing colors\n"); }

}  // namespace

char colorletter(std::uint8_t color) {
  if (color < 1 || color > 15) return 0;
  return colorletters[color - 1];
}

std::uint8_t lettercolor(char letter) {
  if (letter == 0) return 0;
  const char* p = std::strchr(colorletters, letter);
  return p ? static_cast<std::uint8_t>(p - colorletters + 1) : 0;
}

// A code is "&", a letter and the character it colours. A code cut short by the end of the
// text keeps its characters as literal text in the colour in force, with a warning; an
// unknown letter keeps the colour, warns, and the character after it is still taken.
colorarray parsecolors(std::string& s, std::uint8_t basecolor) {
  std::string plain;
  std::string colors;
  plain.reserve(s.size());
  colors.reserve(s.size());
  std::uint8_t current = basecolor;
  const std::size_t n = s.size();
  std::size_t i = 0;
  while (i < n) {
    if (s[i] != '&') {
      plain += s[i];
      colors += static_cast<char>(current);
      ++i;
      continue;
    }
    if (i + 2 >= n) {
      // "&" last, or "&" and one more character last: no character left to colour.
      colorerror();
      for (; i < n; ++i) {
        plain += s[i];
        colors += static_cast<char>(current);
      }
      break;
    }
    std::uint8_t c = lettercolor(s[i + 1]);
    if (c != 0)
      current = c;
    else
      colorerror();
    plain += s[i + 2];
    colors += static_cast<char>(current);
    i += 3;
  }
  s = std::move(plain);
  return colors;
}

// A code is written where the colour changes, and before every literal "&" and every "~"
// that starts a line (either would otherwise be taken as markup or as the end of the text
// when read back). Characters without a usable colour keep the colour in force.
std::string reparsecolors(std::string_view text, const colorarray& colors, std::uint8_t basecolor) {
  std::string out;
  out.reserve(text.size() + text.size() / 8 + 8);
  std::uint8_t current = basecolor;
  for (std::size_t k = 0; k < text.size(); ++k) {
    const char ch = text[k];
    std::uint8_t color = current;
    if (colors && k < colors->size()) color = static_cast<std::uint8_t>((*colors)[k]);
    if (colorletter(color) == 0) color = current;
    if (colorletter(color) == 0) color = 7;
    const bool linestart = k == 0 || text[k - 1] == '\n';
    if (color != current || ch == '&' || (ch == '~' && linestart)) {
      out += '&';
      out += colorletter(color);
      current = color;
    }
    out += ch;
  }
  return out;
}
