// Turns the bytes a terminal sends for key presses into PC key codes (scan code in the high
// byte, character in the low byte). A pure function of the bytes: the terminal backend feeds
// it what it has read and waits for more while it says a sequence is incomplete.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace console {

// How bytes 0x80-0xFF arrive: as UTF-8, or one character a byte in a single-byte locale.
struct input_charset {
  bool utf8 = true;
  // Single-byte locales only: the Unicode character of each byte 0x80..0xFF (0 where none).
  std::array<char32_t, 128> high{};
};

// A key's string in the terminal's own description (terminfo) and the PC key it stands for.
struct key_string {
  std::string bytes;
  std::uint16_t code = 0;
};

// What the decoder knows of the terminal in use: how bytes 0x80-0xFF arrive, and the
// terminal's own key strings, tried before the fixed tables (the longest that matches wins).
struct input_keys {
  input_charset charset;
  std::vector<key_string> strings;
};

// The key strings of a terminal description, `capability` giving each named string ("" where
// the terminal has none): kf1..kf12, kcuu1, kcud1, kcub1, kcuf1, khome, kend, kich1, kdch1,
// kpp, knp and kbs. A string that begins with a character that is typed as text (printable
// ASCII, a byte 0x80-0xFF) is left out: taking it as a key would take that character away.
std::vector<key_string> terminal_key_strings(const std::function<std::string(const char*)>& capability);

enum class decode_status {
  key,         // a key: `code`, made of the first `length` bytes
  ignored,     // the first `length` bytes mean no key (unknown sequence, character not in CP437)
  incomplete,  // the bytes may begin a longer sequence: wait for more
  // The first `length` bytes are the terminal's answer to the keyboard protocol's query
  // ("ESC [ ? flags u"): the terminal has the protocol; its flags in force are in `code`.
  keyboard_flags,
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
//
// The keyboard protocol's keys ("ESC [ number ; modifiers u", with its "disambiguate escape
// codes" in force: Esc as "ESC [ 27 u", Ctrl and Alt with a key, the keypad's own keys) give
// the PC codes the same keys give without it.
decoded decode_key(std::string_view bytes, bool settled, const input_keys& keys = {});

// Decodes the first key of the bytes that came after an ESC the escape delay settled as the
// Esc key: when they begin as the rest of a sequence ('[' or 'O' and on to its final byte), the
// sequence's ESC came alone and its tail late; the tail is dropped whole, never typed as
// characters. Anything else is decoded as decode_key decodes it.
decoded decode_after_escape(std::string_view bytes, bool settled, const input_keys& keys = {});

}  // namespace console
