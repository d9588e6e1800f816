// Terminal input bytes -> PC key codes. Knows the sequences of xterm and its descendants
// (CSI and SS3 forms, with xterm's modifier parameter), vt220 and the Linux console
// ("ESC [ n ~", "ESC [ [ A"), rxvt (its Ctrl and Shift forms) and screen/tmux, which use the
// same families, and the keyboard protocol's "ESC [ number ; modifiers u". The terminal's own
// key strings (from terminfo) come first. Modifiers follow the PC keyboard: Ctrl+Left is
// 0x7300, Shift+F1 0x5400.
#include "console/keydecode.h"

#include <algorithm>

#include "console/console.h"
#include "console/cp437.h"

namespace console {

namespace {

constexpr unsigned char escape = 0x1B;
// A sequence that has not ended after this many bytes is garbage, not a key.
constexpr std::size_t longest_sequence = 32;

// The codes of one key alone and with Shift, Ctrl or Alt.
struct variants {
  std::uint16_t base, shift, ctrl, alt;
};

enum nav { up, down, left, right, home, end, pgup, pgdn, ins, del };
constexpr variants nav_keys[] = {
    {0x4800, 0x4800, 0x8D00, 0x9800},  // up
    {0x5000, 0x5000, 0x9100, 0xA000},  // down
    {0x4B00, 0x4B00, 0x7300, 0x9B00},  // left
    {0x4D00, 0x4D00, 0x7400, 0x9D00},  // right
    {0x4700, 0x4700, 0x7700, 0x9700},  // home
    {0x4F00, 0x4F00, 0x7500, 0x9F00},  // end
    {0x4900, 0x4900, 0x8400, 0x9900},  // pgup
    {0x5100, 0x5100, 0x7600, 0xA100},  // pgdn
    {0x5200, 0x5200, 0x9200, 0xA200},  // ins
    {0x5300, 0x5300, 0x9300, 0xA300},  // del
};

// F1..F12.
variants function_key(int n) {
  if (n <= 10) {
    auto s = [n](int first) { return static_cast<std::uint16_t>((first + n - 1) << 8); };
    return {s(0x3B), s(0x54), s(0x5E), s(0x68)};
  }
  if (n == 11) return {0x8500, 0x8700, 0x8900, 0x8B00};
  return {0x8600, 0x8800, 0x8A00, 0x8C00};
}

// xterm's modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl). Ctrl wins over Alt over Shift.
std::uint16_t modified(const variants& v, int modifier) {
  const int bits = modifier > 1 ? modifier - 1 : 0;
  if (bits & 4) return v.ctrl;
  if (bits & 2) return v.alt;
  if (bits & 1) return v.shift;
  return v.base;
}

std::uint16_t alt_code(std::uint16_t code);
decoded typed_character(char32_t c, std::size_t length);

decoded pressed(std::uint16_t code, std::size_t length) { return {decode_status::key, code, length}; }
decoded ignore(std::size_t length) { return {decode_status::ignored, 0, length}; }
decoded incomplete() { return {decode_status::incomplete, 0, 0}; }
// An ESC that nothing followed within the escape delay: the Esc key.
decoded lone_escape(bool settled) { return settled ? pressed(key::esc, 1) : incomplete(); }
// A sequence begun but not ended: wait for the rest, or, the delay past, drop it whole, so
// that its ESC does not become the Esc key and its other bytes typed characters.
decoded unfinished(std::size_t length, bool settled) { return settled ? ignore(length) : incomplete(); }

std::uint16_t control_key(unsigned char c) {
  switch (c) {
    case 0x00: return 0x0300;  // Ctrl+2 / Ctrl+Space
    case 0x08: return key::backspace;
    case 0x09: return key::tab;
    case 0x0A:
    case 0x0D: return key::enter;
    case 0x1C: return 0x2B1C;  // Ctrl+Backslash
    case 0x1D: return 0x1B1D;  // Ctrl+]
    case 0x1E: return 0x071E;  // Ctrl+6
    case 0x1F: return 0x0C1F;  // Ctrl+-
    default: break;
  }
  // Ctrl+letter: the letter's scan code with the control character.
  const auto letter = static_cast<unsigned char>('a' + c - 1);
  return static_cast<std::uint16_t>((ascii_keycode(letter) & 0xFF00) | c);
}

// The numeric parameters of a sequence ("1;5" -> 1, 5). Empty fields are 0.
struct parameters {
  int count = 0;
  int value[3] = {};
  bool valid = true;
};

parameters parse_parameters(std::string_view text) {
  parameters p;
  if (text.empty()) return p;
  p.count = 1;
  for (char ch : text) {
    if (ch == ';') {
      if (p.count == 3) {
        p.valid = false;
        return p;
      }
      ++p.count;
    } else if (ch >= '0' && ch <= '9') {
      int& v = p.value[p.count - 1];
      if (v < 10000) v = v * 10 + (ch - '0');
    } else {
      p.valid = false;  // private markers and sub-parameters: nothing a key sends us
      return p;
    }
  }
  return p;
}

// The modifier of a letter-final sequence: "ESC [ 1 ; 5 D" and the older "ESC [ 5 D".
int letter_modifier(const parameters& p) {
  if (p.count == 2) return p.value[1];
  if (p.count == 1) return p.value[0];
  return 1;
}

// Cursor and editing keys that end in a letter, in both CSI and SS3 form.
bool letter_key(unsigned char final, int modifier, std::uint16_t& code) {
  int which = -1;
  switch (final) {
    case 'A': which = up; break;
    case 'B': which = down; break;
    case 'C': which = right; break;
    case 'D': which = left; break;
    case 'H': which = home; break;
    case 'F': which = end; break;
    case 'P':
    case 'Q':
    case 'R':
    case 'S': code = modified(function_key(final - 'P' + 1), modifier); return true;
    default: return false;
  }
  code = modified(nav_keys[which], modifier);
  return true;
}

// "ESC [ n ~" and rxvt's "ESC [ n ^" (Ctrl), "ESC [ n $" (Shift), "ESC [ n @" (Ctrl+Shift).
bool tilde_key(int n, int modifier, std::uint16_t& code) {
  switch (n) {
    case 1:
    case 7: code = modified(nav_keys[home], modifier); return true;
    case 2: code = modified(nav_keys[ins], modifier); return true;
    case 3: code = modified(nav_keys[del], modifier); return true;
    case 4:
    case 8: code = modified(nav_keys[end], modifier); return true;
    case 5: code = modified(nav_keys[pgup], modifier); return true;
    case 6: code = modified(nav_keys[pgdn], modifier); return true;
    default: break;
  }
  int f = 0;
  if (n >= 11 && n <= 15) f = n - 10;
  else if (n >= 17 && n <= 21) f = n - 11;
  else if (n == 23 || n == 24) f = n - 12;
  if (f == 0) return false;
  code = modified(function_key(f), modifier);
  return true;
}

// The keyboard protocol's answer to its query: "ESC [ ? flags u", the flags in decimal.
decoded keyboard_answer(std::string_view flags, std::size_t length) {
  int value = 0;
  for (char ch : flags) {
    if (ch < '0' || ch > '9') return ignore(length);
    if (value < 10000) value = value * 10 + (ch - '0');
  }
  return {decode_status::keyboard_flags, static_cast<std::uint16_t>(value), length};
}

// What Ctrl does to an ASCII key, as terminals send it without the protocol: a control
// character, or the key itself where Ctrl changes nothing.
unsigned char with_ctrl(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= '@' && c <= '_')) return static_cast<unsigned char>(c & 0x1F);
  switch (c) {
    case ' ':
    case '2': return 0x00;
    case '3': return 0x1B;
    case '4': return 0x1C;
    case '5': return 0x1D;
    case '6':
    case '~': return 0x1E;
    case '7':
    case '/': return 0x1F;
    case '8':
    case '?': return 0x7F;
    default: return c;
  }
}

// The keyboard protocol's "ESC [ number ; modifiers u": the key as a Unicode character
// (unshifted) or one of the protocol's own numbers, the modifiers as xterm's parameter (1 +
// Shift 1, Alt 2, Ctrl 4; the lock keys' 64 and 128 and the rest change nothing here). Each
// key gives what the terminal sends for it without the protocol, decoded.
decoded protocol_key(int number, int modifier, std::size_t length) {
  const int bits = modifier > 1 ? modifier - 1 : 0;
  const bool shift = (bits & 1) != 0, alt = (bits & 2) != 0, ctrl = (bits & 4) != 0;
  auto with_alt = [&](std::uint16_t code) {
    if (!alt) return pressed(code, length);
    const std::uint16_t a = alt_code(code);
    return a != 0 ? pressed(a, length) : ignore(length);
  };
  switch (number) {
    case 27: return pressed(key::esc, length);
    case 13:
    case 57414: return with_alt(key::enter);  // and the keypad's Enter
    case 9: return shift ? pressed(0x0F00, length) : with_alt(key::tab);
    case 8:
    case 127: return with_alt(key::backspace);
    default: break;
  }
  // The keypad's keys, numbered from 57399: its digits and signs as their characters, its
  // cursor and editing keys as those keys.
  constexpr std::string_view keypad_characters = "0123456789./*-+\n=,";  // its Enter is taken above
  constexpr int keypad_nav[] = {left, right, up, down, pgup, pgdn, home, end, ins, del};
  if (number >= 57399 && number < 57399 + static_cast<int>(keypad_characters.size())) {
    number = keypad_characters[static_cast<std::size_t>(number - 57399)];
  } else if (number >= 57417 && number < 57417 + static_cast<int>(std::size(keypad_nav))) {
    return pressed(modified(nav_keys[keypad_nav[number - 57417]], modifier), length);
  }
  if (number < 0x20 || number > 0x7E) {
    // A character beyond ASCII is typed text only without Ctrl and Alt; the protocol's other
    // keys (F13 and on, media keys, modifiers alone) have no PC code.
    if (number < 0xA0 || number > 0x10FFFF || ctrl || alt || (number >= 57344 && number <= 63743)) return ignore(length);
    return typed_character(static_cast<char32_t>(number), length);
  }
  auto c = static_cast<unsigned char>(number);
  if (ctrl) c = with_ctrl(c);
  else if (shift && c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
  std::uint16_t code = 0;
  if (c == 0x1B) code = key::esc;
  else if (c == 0x7F) code = key::backspace;
  else if (c < 0x20) code = control_key(c);
  else code = ascii_keycode(c) != 0 ? ascii_keycode(c) : c;
  return with_alt(code);
}

bool is_parameter(unsigned char c) { return c >= 0x30 && c <= 0x3F; }
bool is_intermediate(unsigned char c) { return c >= 0x20 && c <= 0x2F; }
bool is_final(unsigned char c) { return c >= 0x40 && c <= 0x7E; }

// b begins with ESC '['.
decoded decode_csi(std::string_view b, bool settled) {
  if (b.size() < 3) return unfinished(b.size(), settled);
  if (b[2] == '[') {  // Linux console F1-F5: ESC [ [ A .. E
    if (b.size() < 4) return unfinished(b.size(), settled);
    const auto f = static_cast<unsigned char>(b[3]);
    if (f >= 'A' && f <= 'E') return pressed(function_key(f - 'A' + 1).base, 4);
    return is_final(f) ? ignore(4) : ignore(3);
  }
  std::size_t i = 2;
  while (i < b.size() && i < longest_sequence && is_parameter(static_cast<unsigned char>(b[i]))) ++i;
  const std::size_t parameters_end = i;
  while (i < b.size() && i < longest_sequence && is_intermediate(static_cast<unsigned char>(b[i]))) ++i;
  if (i >= longest_sequence) return ignore(i);
  if (i == b.size()) return unfinished(b.size(), settled);
  const auto final = static_cast<unsigned char>(b[i]);
  if (!is_final(final)) return ignore(i);  // broken off: drop it, keep what follows
  const std::size_t length = i + 1;
  if (parameters_end != i) return ignore(length);
  if (b[2] == '?') return final == 'u' ? keyboard_answer(b.substr(3, parameters_end - 3), length) : ignore(length);
  const parameters p = parse_parameters(b.substr(2, parameters_end - 2));
  if (!p.valid) return ignore(length);

  std::uint16_t code = 0;
  switch (final) {
    case '~':
    case '^':
    case '$':
    case '@': {
      if (p.count == 0 || p.count > 2) return ignore(length);
      int modifier = p.count == 2 ? p.value[1] : 1;
      if (final == '^') modifier = 5;
      if (final == '$') modifier = 2;
      if (final == '@') modifier = 6;
      return tilde_key(p.value[0], modifier, code) ? pressed(code, length) : ignore(length);
    }
    case 'u': return p.count == 0 || p.count > 2 ? ignore(length) : protocol_key(p.value[0], p.count == 2 ? p.value[1] : 1, length);
    case 'Z': return pressed(0x0F00, length);  // Shift+Tab
    case 'a': return pressed(nav_keys[up].shift, length);  // rxvt Shift+arrows
    case 'b': return pressed(nav_keys[down].shift, length);
    case 'c': return pressed(nav_keys[right].shift, length);
    case 'd': return pressed(nav_keys[left].shift, length);
    default: break;
  }
  if (p.count > 2) return ignore(length);
  return letter_key(final, letter_modifier(p), code) ? pressed(code, length) : ignore(length);
}

// b begins with ESC 'O'.
decoded decode_ss3(std::string_view b, bool settled) {
  std::size_t i = 2;
  while (i < b.size() && i < longest_sequence && is_parameter(static_cast<unsigned char>(b[i]))) ++i;
  if (i >= longest_sequence) return ignore(i);
  if (i == b.size()) return unfinished(b.size(), settled);
  const auto final = static_cast<unsigned char>(b[i]);
  if (!is_final(final)) return ignore(i);
  const std::size_t length = i + 1;
  const parameters p = parse_parameters(b.substr(2, i - 2));
  if (!p.valid || p.count > 2) return ignore(length);
  switch (final) {
    case 'a': return pressed(nav_keys[up].ctrl, length);  // rxvt Ctrl+arrows
    case 'b': return pressed(nav_keys[down].ctrl, length);
    case 'c': return pressed(nav_keys[right].ctrl, length);
    case 'd': return pressed(nav_keys[left].ctrl, length);
    case 'M': return pressed(key::enter, length);  // keypad Enter
    default: break;
  }
  std::uint16_t code = 0;
  return letter_key(final, letter_modifier(p), code) ? pressed(code, length) : ignore(length);
}

decoded typed_character(char32_t c, std::size_t length) {
  const int byte = cp437_byte(c);
  // Only the upper half: a glyph of the control range typed as text would act as a control key.
  if (byte >= 0x80) return pressed(static_cast<std::uint16_t>(byte), length);
  return ignore(length);
}

decoded decode_utf8(std::string_view b, bool settled) {
  const auto lead = static_cast<unsigned char>(b[0]);
  std::size_t more = 0;
  char32_t c = 0;
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the first continuation byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    more = 1;
    c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    more = 2;
    c = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;   // overlong
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    more = 3;
    c = lead & 0x07;
    if (lead == 0xF0) low = 0x90;   // overlong
    if (lead == 0xF4) high = 0x8F;  // beyond U+10FFFF
  } else {
    return ignore(1);
  }
  for (std::size_t k = 1; k <= more; ++k) {
    if (k >= b.size()) return settled ? ignore(b.size()) : incomplete();
    const auto d = static_cast<unsigned char>(b[k]);
    if (d < (k == 1 ? low : 0x80) || d > (k == 1 ? high : 0xBF)) return ignore(k);
    c = c << 6 | (d & 0x3F);
  }
  return typed_character(c, more + 1);
}

// The code of Alt with a key, as the PC keyboard gives it: the scan code alone for letters,
// punctuation, space, Enter and Backspace, 0x78..0x83 for the keys of the digit row, the Alt
// forms of the cursor, editing and function keys, 0xA500 for Tab; 0 for a key without one.
std::uint16_t alt_code(std::uint16_t code) {
  for (const variants& v : nav_keys)
    if (code == v.base) return v.alt;
  for (int f = 1; f <= 12; ++f)
    if (code == function_key(f).base) return function_key(f).alt;
  if (code == key::tab) return 0xA500;
  if (code == key::enter || code == key::backspace) return static_cast<std::uint16_t>(code & 0xFF00);
  const int scan = code >> 8, ch = code & 0xFF;
  if (scan == 0 || ch < 0x20 || ch >= 0x7F) return 0;  // Ctrl+letter, the upper half of the code page
  if (scan >= 0x02 && scan <= 0x0D) return static_cast<std::uint16_t>((scan + 0x76) << 8);
  return static_cast<std::uint16_t>(scan << 8);
}

// b begins with ESC and the first byte of another key: Alt with that key (a terminal sends
// Alt+x as ESC x), ignored when it has no PC code.
decoded decode_alt(std::string_view b, bool settled, const input_keys& keys) {
  const decoded inner = decode_key(b.substr(1), settled, keys);
  if (inner.status == decode_status::incomplete) return inner;
  const std::size_t length = 1 + inner.length;
  const std::uint16_t code = inner.status == decode_status::key ? alt_code(inner.code) : 0;
  return code != 0 ? pressed(code, length) : ignore(length);
}

// b begins with ESC.
decoded decode_key_after_escape(std::string_view b, bool settled, const input_keys& keys) {
  if (b.size() == 1) return lone_escape(settled);
  if (b[1] == '[') return decode_csi(b, settled);
  if (b[1] == 'O') return decode_ss3(b, settled);
  if (static_cast<unsigned char>(b[1]) == escape) {
    // Alt with a key that sends a sequence (ESC ESC [ A), or Esc pressed twice.
    if (b.size() == 2) return lone_escape(settled);
    if (b[2] == '[' || b[2] == 'O') return decode_alt(b, settled, keys);
    return pressed(key::esc, 1);
  }
  return decode_alt(b, settled, keys);
}

// The terminal's own key string that the bytes begin with, the longest; incomplete while
// they may still become a longer one; ignored (length 0) when none is theirs.
decoded terminal_key(std::string_view b, bool settled, const std::vector<key_string>& strings) {
  const key_string* best = nullptr;
  bool longer = false;
  for (const key_string& k : strings) {
    if (b.starts_with(k.bytes)) {
      if (best == nullptr || k.bytes.size() > best->bytes.size()) best = &k;
    } else if (!settled && std::string_view(k.bytes).starts_with(b)) {
      longer = true;
    }
  }
  if (longer) return incomplete();
  if (best != nullptr) return pressed(best->code, best->bytes.size());
  return ignore(0);
}

}  // namespace

decoded decode_key(std::string_view b, bool settled, const input_keys& keys) {
  if (b.empty()) return incomplete();
  if (!keys.strings.empty()) {
    const decoded own = terminal_key(b, settled, keys.strings);
    if (own.status != decode_status::ignored) return own;
  }
  const input_charset& charset = keys.charset;
  const auto c = static_cast<unsigned char>(b[0]);
  if (c == escape) return decode_key_after_escape(b, settled, keys);
  if (c < 0x20) return pressed(control_key(c), 1);
  if (c == 0x7F) return pressed(key::backspace, 1);
  if (c < 0x7F) {
    const std::uint16_t code = ascii_keycode(c);
    return pressed(code != 0 ? code : c, 1);
  }
  if (!charset.utf8) {
    const char32_t u = charset.high[c - 0x80];
    return u != 0 ? typed_character(u, 1) : ignore(1);
  }
  return decode_utf8(b, settled);
}

decoded decode_after_escape(std::string_view b, bool settled, const input_keys& keys) {
  if (b.empty() || (b[0] != '[' && b[0] != 'O')) return decode_key(b, settled, keys);
  // Decoded with its ESC in front, the tail is one byte shorter than the sequence. Nothing
  // longer than the longest sequence is ever looked at.
  std::string sequence(1, static_cast<char>(escape));
  sequence.append(b.substr(0, longest_sequence));
  const decoded whole = decode_key(sequence, settled);
  if (whole.status == decode_status::incomplete) return whole;
  return ignore(std::max<std::size_t>(whole.length, 2) - 1);
}

std::vector<key_string> terminal_key_strings(const std::function<std::string(const char*)>& capability) {
  struct named {
    const char* name;
    std::uint16_t code;
  };
  static constexpr named names[] = {
      {"kcuu1", key::up},     {"kcud1", key::down}, {"kcub1", key::left}, {"kcuf1", key::right},
      {"khome", key::home},   {"kend", key::end},   {"kich1", key::ins},  {"kdch1", key::del},
      {"kpp", key::pgup},     {"knp", key::pgdn},   {"kbs", key::backspace},
  };
  std::vector<key_string> strings;
  auto take = [&](const char* name, std::uint16_t code) {
    std::string bytes = capability(name);
    if (bytes.empty()) return;
    const auto first = static_cast<unsigned char>(bytes[0]);
    if ((first >= 0x20 && first < 0x7F) || first >= 0x80) return;
    strings.push_back({std::move(bytes), code});
  };
  for (int f = 1; f <= 12; ++f) take(("kf" + std::to_string(f)).c_str(), function_key(f).base);
  for (const named& n : names) take(n.name, n.code);
  return strings;
}

}  // namespace console
