// The key codes a US PC keyboard gives for ASCII characters: scan code in the high byte,
// the character in the low byte.
#include <string_view>

#include "console/console.h"

namespace console {

namespace {

// Characters in the order of their keys' scan codes, unshifted and shifted.
struct key_row {
  std::uint8_t first_scan;
  std::string_view plain, shifted;
};

constexpr key_row key_rows[] = {
    {0x02, "1234567890-=", "!@#$%^&*()_+"},
    {0x10, "qwertyuiop[]", "QWERTYUIOP{}"},
    {0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {0x2B, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
};

std::uint16_t code(std::uint8_t scan, unsigned char c) { return static_cast<std::uint16_t>(scan << 8 | c); }

}  // namespace

std::uint16_t ascii_keycode(unsigned char c) {
  switch (c) {
    case ' ': return key::space;
    case '\r': return key::enter;
    case 0x1B: return key::esc;
    case '\t': return key::tab;
    case '\b':
    case 0x7F: return key::backspace;
    default: break;
  }
  if (c >= 1 && c <= 26) return code(static_cast<std::uint8_t>(ascii_keycode(static_cast<unsigned char>('a' + c - 1)) >> 8), c);
  for (const key_row& r : key_rows) {
    if (auto i = r.plain.find(static_cast<char>(c)); i != std::string_view::npos) return code(static_cast<std::uint8_t>(r.first_scan + i), c);
    if (auto i = r.shifted.find(static_cast<char>(c)); i != std::string_view::npos) return code(static_cast<std::uint8_t>(r.first_scan + i), c);
  }
  return 0;
}

}  // namespace console
