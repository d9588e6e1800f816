// Code page 437 <-> Unicode and the ASCII stand-ins.
#include "console/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace {

struct glyph_case {
  std::uint8_t byte;
  char32_t glyph;
};

const glyph_case glyph_cases[] = {
    {0x00, U' '},    {0x01, U'☺'}, {0x02, U'☻'}, {0x07, U'•'}, {0x08, U'◘'}, {0x0A, U'◙'}, {0x0D, U'♪'},
    {0x10, U'►'},    {0x1A, U'→'}, {0x1B, U'←'}, {0x1F, U'▼'}, {0x20, U' '}, {0x41, U'A'}, {0x7E, U'~'},
    {0x7F, U'⌂'},    {0x80, U'Ç'}, {0x82, U'é'}, {0x9C, U'£'}, {0x9E, U'₧'}, {0xB0, U'░'}, {0xB3, U'│'},
    {0xBA, U'║'},    {0xBF, U'┐'}, {0xC4, U'─'}, {0xC5, U'┼'}, {0xC9, U'╔'}, {0xCD, U'═'}, {0xD9, U'┘'},
    {0xDA, U'┌'},    {0xDB, U'█'}, {0xE1, U'ß'}, {0xE6, U'µ'}, {0xF8, U'°'}, {0xFE, U'■'}, {0xFF, U'\u00A0'},
};

TEST(Cp437, BytesShowTheirPcGlyphs) {
  for (const glyph_case& c : glyph_cases) {
    EXPECT_EQ(console::cp437_unicode(c.byte), c.glyph) << "byte " << int{c.byte};
  }
}

// A glyph that is a control character would reach the terminal as a control.
TEST(Cp437, NoByteIsDrawnAsAControlCharacter) {
  for (int b = 0; b < 256; ++b) {
    const char32_t u = console::cp437_unicode(static_cast<std::uint8_t>(b));
    // Refuses 0x00 to 0x1F and 0x7F to 0x9F. U+00A0 just passes, which byte 0xFF needs.
    EXPECT_TRUE(u >= 0x20 && !(u >= 0x7F && u < 0xA0)) << "byte " << b << " -> U+" << std::hex << int(u);
  }
}

// Starts at 1 because bytes 0x00 and 0x20 both show a space, and a space maps back to 0x20. With
// byte 0 included, both the uniqueness check and the round trip would fail.
TEST(Cp437, EveryGlyphMapsBackToItsByte) {
  std::set<char32_t> seen;
  for (int b = 1; b < 256; ++b) {
    const char32_t u = console::cp437_unicode(static_cast<std::uint8_t>(b));
    EXPECT_TRUE(seen.insert(u).second) << "byte " << b << " shares its glyph";
    EXPECT_EQ(console::cp437_byte(u), b) << "byte " << b;
  }
}

TEST(Cp437, CharactersWithoutAByte) {
  // U+0000 gives -1 too, not byte 0, since -1 lies outside the byte range and cannot be mistaken
  // for a result.
  for (char32_t c : {U'\0', U'\n', U'\x1b', U'\x7f', U'\x85', U'中', U'€', U'©', U'😀'}) {
    EXPECT_EQ(console::cp437_byte(c), -1) << "U+" << std::hex << int(c);
  }
  EXPECT_EQ(console::cp437_byte(U'β'), 0xE1);  // drawn the same as the sharp s
  EXPECT_EQ(console::cp437_byte(U'μ'), 0xE6);
}

TEST(Cp437, AsciiStandInsArePrintableAndAlike) {
  for (int b = 0; b < 256; ++b) {
    const char a = console::cp437_ascii(static_cast<std::uint8_t>(b));
    EXPECT_TRUE(a >= 0x20 && a < 0x7F) << "byte " << b;
    if (b >= 0x20 && b < 0x7F) {
      EXPECT_EQ(a, static_cast<char>(b));
    }
  }
  const std::pair<std::uint8_t, char> alike[] = {{0xB3, '|'}, {0xBA, '|'}, {0xC4, '-'}, {0xCD, '='}, {0xDA, '+'},
                                                 {0xBC, '+'}, {0x82, 'e'}, {0x99, 'O'}, {0xFE, '#'}, {0x1A, '>'},
                                                 {0x00, ' '}, {0xFF, ' '}};
  for (auto [byte, ascii] : alike) EXPECT_EQ(console::cp437_ascii(byte), ascii) << "byte " << int{byte};
}

TEST(Cp437, TextToUtf8) {
  // The literal is split because "\xc4A" would be read as one hex escape.
  EXPECT_EQ(console::cp437_to_utf8("\x01\xc4" "A\xfe"), "☺─A■");
  EXPECT_EQ(console::utf8_encode(U'😀'), "\xf0\x9f\x98\x80");
}

}  // namespace
