// Code page 437 tables: byte -> Unicode glyph, Unicode -> byte, byte -> ASCII stand-in.
#include "console/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace console {

namespace {

// Bytes 0x00-0x1F: the PC's glyphs for the control range (0x00 is blank).
constexpr char32_t low_glyphs[32] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00-07
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08-0F
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10-17
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18-1F
};

// Bytes 0x80-0xFF.
constexpr char32_t high_glyphs[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};

constexpr char32_t house = 0x2302;  // 0x7F

// ASCII look-alikes, for 0x00-0x1F then 0x80-0xFF.
constexpr std::string_view low_ascii = " oo*****#o#mfdd*><|!PS_|^v><L-^v";
constexpr std::string_view high_ascii =
    "CueaaaaceeeiiiAA"  // 80
    "EaAooouuyOUcLYPf"  // 90
    "aiounNao?--%%!<>"  // A0
    ".:#|++++++|+++++"  // B0
    "++++-++++++++=++"  // C0
    "+++++++++++#####"  // D0
    "aBGpSsutFOOd8fen"  // E0
    "=+><()/~o..vn2# ";  // F0
static_assert(low_ascii.size() == 32 && high_ascii.size() == 128);

// Characters that other systems use for the same glyphs as some bytes.
constexpr std::pair<char32_t, std::uint8_t> alternates[] = {
    {0x03B2, 0xE1},  // Greek beta for the sharp s
    {0x03BC, 0xE6},  // Greek mu for the micro sign
    {0x2126, 0xEA},  // ohm sign for omega
    {0x2205, 0xED},  // empty set for phi
    {0x03D5, 0xED},  // phi symbol
    {0x2208, 0xEE},  // element of for epsilon
    {0x2211, 0xE4},  // n-ary summation for sigma
    {0x220F, 0xE3},  // n-ary product for pi
    {0x25CF, 0x07},  // black circle for the bullet
};

struct inverse_table {
  std::array<std::pair<char32_t, std::uint8_t>, 256 + std::size(alternates)> entries{};
  std::size_t count = 0;

  inverse_table() {
    for (int b = 1; b < 256; ++b) entries[count++] = {cp437_unicode(static_cast<std::uint8_t>(b)), static_cast<std::uint8_t>(b)};
    for (const auto& a : alternates) entries[count++] = a;
    std::sort(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(count));
  }
};

}  // namespace

char32_t cp437_unicode(std::uint8_t byte) {
  if (byte < 0x20) return low_glyphs[byte];
  if (byte < 0x7F) return byte;
  if (byte == 0x7F) return house;
  return high_glyphs[byte - 0x80];
}

int cp437_byte(char32_t c) {
  if (c >= 0x20 && c < 0x7F) return static_cast<int>(c);
  static const inverse_table table;
  const auto* first = table.entries.data();
  const auto* last = first + table.count;
  const auto* it = std::lower_bound(first, last, std::pair<char32_t, std::uint8_t>{c, 0});
  if (it != last && it->first == c) return it->second;
  return -1;
}

char cp437_ascii(std::uint8_t byte) {
  if (byte < 0x20) return low_ascii[byte];
  if (byte < 0x7F) return static_cast<char>(byte);
  if (byte == 0x7F) return '^';
  return high_ascii[byte - 0x80];
}

std::string utf8_encode(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

std::string cp437_to_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char b : bytes) out += utf8_encode(cp437_unicode(static_cast<std::uint8_t>(b)));
  return out;
}

}  // namespace console
