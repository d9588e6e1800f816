// Code page 437, the PC's character set: the Unicode glyph each byte is drawn as (control
// bytes 0x01-0x1F and 0x7F included, as the PC screen shows them), the byte for a Unicode
// character, and a close ASCII stand-in for terminals that can show neither.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace console {

// The glyph a byte shows on the PC screen; 0x00 shows blank (a space).
char32_t cp437_unicode(std::uint8_t byte);
// The byte that shows a Unicode character, or -1 when code page 437 has none. ASCII 0x20-0x7E
// map to themselves, the control glyphs to their bytes.
int cp437_byte(char32_t c);
// A printable ASCII character (0x20-0x7E) that resembles the glyph of a byte.
char cp437_ascii(std::uint8_t byte);

// UTF-8 encoding of one character.
std::string utf8_encode(char32_t c);
// A string of code page 437 bytes as the UTF-8 text of their glyphs.
std::string cp437_to_utf8(std::string_view bytes);

}  // namespace console
