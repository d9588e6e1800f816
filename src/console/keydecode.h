// Turns the bytes a terminal sends for key presses into PC key codes (scan code in the high
// byte, character in the low byte). A pure function of the bytes: the terminal backend feeds
// it what it has read and waits for more while it says a sequence is incomplete.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace console {

// How bytes 0x80-0xFF arrive: as UTF-8, or one character a byte in a single-byte locale.
struct input_charset {
  bool utf8 = true;
  // Single-byte locales only: the Unicode character of each byte 0x80..0xFF (0 where none).
  std::array<char32_t, 128> high{};
};

enum class decode_status {
  key,         // a key: `code`, made of the first `length` bytes
  ignored,     // the first `length` bytes mean no key (unknown sequence, character not in CP437)
  incomplete,  // the bytes may begin a longer sequence: wait for more
};

struct decoded {
  decode_status status = decode_status::incomplete;
  std::uint16_t code = 0;
  std::size_t length = 0;
};

// Decodes the first key of `bytes`. An ESC followed by another key is Alt with that key (its
// PC code, or ignored when it has none); two ESCs are Esc twice. `settled` says that no more
// bytes follow soon (the escape delay has passed): an unfinished sequence is then resolved
// instead of reported incomplete: an ESC alone is the Esc key, a sequence begun after an ESC
// is dropped whole, and so is an unfinished UTF-8 character.
decoded decode_key(std::string_view bytes, bool settled, const input_charset& charset = {});

}  // namespace console
