// The terminal's character set: how each code page 437 byte is sent (its glyph in UTF-8;
// where the locale is not UTF-8 a character of the locale, a line-drawing character of the
// terminal, or an ASCII stand-in) and how input bytes 0x80-0xFF are read.
#include "console/termglyphs.h"

#include <langinfo.h>

#include <climits>
#include <cstring>
#include <cwchar>

#include "console/cp437.h"
#include "console/termcaps.h"

namespace console {

namespace {

// CP437 bytes that have a counterpart in the terminal's line-drawing set.
struct acs_entry {
  std::uint8_t byte;
  char code;  // the acsc code letter: ACS_VLINE is 'x', ...
};
constexpr acs_entry acs_entries[] = {
    {0xB3, 'x'}, {0xBA, 'x'}, {0xC4, 'q'}, {0xCD, 'q'},                              // lines
    {0xDA, 'l'}, {0xC9, 'l'}, {0xD5, 'l'}, {0xD6, 'l'},                              // top left
    {0xBF, 'k'}, {0xBB, 'k'}, {0xB7, 'k'}, {0xB8, 'k'},                              // top right
    {0xC0, 'm'}, {0xC8, 'm'}, {0xD3, 'm'}, {0xD4, 'm'},                              // bottom left
    {0xD9, 'j'}, {0xBC, 'j'}, {0xBD, 'j'}, {0xBE, 'j'},                              // bottom right
    {0xC3, 't'}, {0xCC, 't'}, {0xC6, 't'}, {0xC7, 't'},                              // tee right
    {0xB4, 'u'}, {0xB9, 'u'}, {0xB5, 'u'}, {0xB6, 'u'},                              // tee left
    {0xC2, 'w'}, {0xCB, 'w'}, {0xD1, 'w'}, {0xD2, 'w'},                              // tee down
    {0xC1, 'v'}, {0xCA, 'v'}, {0xCF, 'v'}, {0xD0, 'v'},                              // tee up
    {0xC5, 'n'}, {0xCE, 'n'}, {0xD7, 'n'}, {0xD8, 'n'},                              // crossings
    {0xB0, 'a'}, {0xB1, 'a'}, {0xB2, 'a'},                                           // shades
    {0xDB, '0'}, {0xDC, '0'}, {0xDD, '0'}, {0xDE, '0'}, {0xDF, '0'}, {0xFE, '0'},    // blocks
    {0xF8, 'f'}, {0xF1, 'g'}, {0xF3, 'y'}, {0xF2, 'z'}, {0xE3, '{'}, {0x9C, '}'},    // symbols
    {0xFA, '~'}, {0xF9, '~'}, {0x07, '~'}, {0x04, '`'},                              // bullets
    {0x18, '-'}, {0x1E, '-'}, {0x19, '.'}, {0x1F, '.'}, {0x1A, '+'}, {0x10, '+'},    // arrows
    {0x1B, ','}, {0x11, ','},
};

}  // namespace

std::array<unsigned char, 128> acs_chars(std::string_view acsc) {
  std::array<unsigned char, 128> chars{};
  for (std::size_t i = 0; i + 1 < acsc.size(); i += 2) {
    const auto code = static_cast<unsigned char>(acsc[i]);
    const auto shown = static_cast<unsigned char>(acsc[i + 1]);
    const bool control = shown < 0x20 || (shown >= 0x7F && shown < 0xA0);
    if (code < chars.size() && !control) chars[code] = shown;
  }
  return chars;
}

term_charset read_charset() {
  const char* codeset = nl_langinfo(CODESET);
  term_charset set;
  set.utf8 = codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
  set.input.utf8 = set.utf8;
  std::array<term_glyph, 256>& glyphs = set.glyphs;
  if (set.utf8) {
    for (int b = 0; b < 256; ++b) glyphs[b].text = utf8_encode(cp437_unicode(static_cast<std::uint8_t>(b)));
    return set;
  }
  for (int b = 0x80; b < 0x100; ++b) {
    const char ch = static_cast<char>(b);
    std::mbstate_t state{};
    wchar_t w = 0;
    if (std::mbrtowc(&w, &ch, 1, &state) == 1) set.input.high[b - 0x80] = static_cast<char32_t>(w);
  }
  std::array<bool, 256> in_locale{};
  for (int b = 0; b < 256; ++b) {
    const char32_t u = cp437_unicode(static_cast<std::uint8_t>(b));
    term_glyph& g = glyphs[b];
    if (u >= 0x20 && u < 0x7F) {
      g.text = std::string(1, static_cast<char>(u));
      in_locale[b] = true;
      continue;
    }
    char out[MB_LEN_MAX];
    std::mbstate_t state{};
    const std::size_t n = u >= 0xA0 ? std::wcrtomb(out, static_cast<wchar_t>(u), &state) : static_cast<std::size_t>(-1);
    if (n != static_cast<std::size_t>(-1) && n > 0) {
      g.text.assign(out, n);
      in_locale[b] = true;
      continue;
    }
    g.text = std::string(1, cp437_ascii(static_cast<std::uint8_t>(b)));
  }
  // The terminal's own list of what its line-drawing set holds: ncurses' table answers for
  // every code, also those the terminal lacks (ncurses falls back to ASCII only as it draws).
  if (capability("smacs").empty() || capability("rmacs").empty()) return set;
  const std::array<unsigned char, 128> acs = acs_chars(capability("acsc"));
  for (const acs_entry& e : acs_entries) {
    if (in_locale[e.byte]) continue;
    const unsigned char shown = acs[static_cast<unsigned char>(e.code)];
    if (shown != 0) glyphs[e.byte] = {std::string(1, static_cast<char>(shown)), true};
  }
  return set;
}

}  // namespace console
