// Terminal input bytes -> PC key codes, as tables of byte sequences.
#include "console/keydecode.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"

namespace {

using console::decode_key;
using console::decode_status;
using console::decoded;

std::string escaped(std::string_view bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c == 0x1B) {
      out += "ESC ";
    } else if (c < 0x20 || c >= 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X ", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
      out += ' ';
    }
  }
  return out;
}

// Decodes everything, as the terminal does when no more bytes come: incomplete sequences are
// settled at the end.
std::vector<std::uint16_t> keys_of(std::string_view bytes, const console::input_keys& keys = {}) {
  std::vector<std::uint16_t> out;
  std::string rest(bytes);
  while (!rest.empty()) {
    decoded d = decode_key(rest, false, keys);
    if (d.status == decode_status::incomplete) d = decode_key(rest, true, keys);
    EXPECT_NE(d.status, decode_status::incomplete) << "settled input stays incomplete: " << escaped(rest);
    EXPECT_GT(d.length, 0u) << escaped(rest);
    if (d.status == decode_status::incomplete || d.length == 0) break;
    if (d.status == decode_status::key) out.push_back(d.code);
    rest.erase(0, d.length);
  }
  return out;
}

struct stream_case {
  std::string bytes;
  std::vector<std::uint16_t> keys;
};

const stream_case stream_cases[] = {
    // printable ASCII with its US scan code
    {"a", {0x1E61}},
    {"A", {0x1E41}},
    {"!", {0x0221}},
    {" ", {0x3920}},
    {"~", {0x297E}},
    {"z9", {0x2C7A, 0x0A39}},
    // control keys
    {"\r", {0x1C0D}},
    {"\n", {0x1C0D}},
    {"\t", {0x0F09}},
    {"\x7f", {0x0E08}},
    {"\b", {0x0E08}},
    {"\x1b", {0x011B}},
    {"\x19", {0x1519}},  // Ctrl+Y
    {"\x01", {0x1E01}},  // Ctrl+A
    {"\x03", {0x2E03}},  // Ctrl+C: a key, not a signal
    {"\x1a", {0x2C1A}},  // Ctrl+Z
    {std::string(1, '\0'), {0x0300}},
    // arrows: CSI, SS3 (application mode), xterm and older modifier forms, rxvt
    {"\x1b[A", {0x4800}},
    {"\x1b[B", {0x5000}},
    {"\x1b[C", {0x4D00}},
    {"\x1b[D", {0x4B00}},
    {"\x1bOA", {0x4800}},
    {"\x1bOB", {0x5000}},
    {"\x1bOC", {0x4D00}},
    {"\x1bOD", {0x4B00}},
    {"\x1b[1;5D", {0x7300}},  // Ctrl+Left
    {"\x1b[1;5C", {0x7400}},  // Ctrl+Right
    {"\x1b[5D", {0x7300}},
    {"\x1bO5C", {0x7400}},
    {"\x1bOd", {0x7300}},
    {"\x1bOc", {0x7400}},
    {"\x1b[1;2D", {0x4B00}},  // Shift+Left is Left
    {"\x1b[d", {0x4B00}},
    {"\x1b[1;6C", {0x7400}},  // Ctrl+Shift+Right
    {"\x1b[1;5A", {0x8D00}},
    {"\x1b[1;3A", {0x9800}},  // Alt+Up
    // Home, End, PgUp, PgDn, Ins, Del in their xterm, vt220, rxvt and console forms
    {"\x1b[H", {0x4700}},
    {"\x1bOH", {0x4700}},
    {"\x1b[1~", {0x4700}},
    {"\x1b[7~", {0x4700}},
    {"\x1b[F", {0x4F00}},
    {"\x1bOF", {0x4F00}},
    {"\x1b[4~", {0x4F00}},
    {"\x1b[8~", {0x4F00}},
    {"\x1b[5~", {0x4900}},
    {"\x1b[6~", {0x5100}},
    {"\x1b[2~", {0x5200}},
    {"\x1b[3~", {0x5300}},
    {"\x1b[1;5H", {0x7700}},
    {"\x1b[7^", {0x7700}},
    {"\x1b[6;5~", {0x7600}},
    {"\x1b[3;2~", {0x5300}},
    // function keys
    {"\x1bOP", {0x3B00}},
    {"\x1bOQ", {0x3C00}},
    {"\x1bOR", {0x3D00}},
    {"\x1bOS", {0x3E00}},
    {"\x1b[11~", {0x3B00}},
    {"\x1b[13~", {0x3D00}},
    {"\x1b[[A", {0x3B00}},
    {"\x1b[[C", {0x3D00}},
    {"\x1b[[E", {0x3F00}},
    {"\x1b[15~", {0x3F00}},
    {"\x1b[17~", {0x4000}},
    {"\x1b[21~", {0x4400}},
    {"\x1b[23~", {0x8500}},
    {"\x1b[24~", {0x8600}},
    {"\x1b[1;2P", {0x5400}},  // Shift+F1
    {"\x1bO2P", {0x5400}},
    {"\x1b[1;5R", {0x6000}},  // Ctrl+F3
    {"\x1b[21;3~", {0x7100}},  // Alt+F10
    {"\x1b[Z", {0x0F00}},      // Shift+Tab
    {"\x1bOM", {0x1C0D}},      // keypad Enter
    // UTF-8 to the upper half of code page 437
    {"\xc3\xa9", {0x0082}},      // é
    {"\xe2\x96\xa0", {0x00FE}},  // ■
    {"\xe2\x94\x80", {0x00C4}},  // ─
    {"\xc3\x9f", {0x00E1}},      // ß
    {"\xce\xb2", {0x00E1}},      // Greek beta, drawn the same
    {"\xc2\xa3", {0x009C}},      // £
    {"\xc2\xa0", {0x00FF}},      // no-break space
    // unknown or broken input is dropped whole, what follows is kept
    {"\xe4\xb8\xad", {}},         // not in code page 437
    {"\xe2\x98\xba", {}},         // ☺ would be a control byte
    {"\x1b[99~q", {0x1071}},
    {"\x1b[200~x\x1b[201~", {0x2D78}},  // bracketed paste markers
    {"\x1b[?1;2c", {}},                 // a terminal's answer to a query
    {"\x1bOx", {}},
    {"\x1b[1\x1b[A", {0x4800}},
    {"\xff" "a", {0x1E61}},
    {"\x80" "a", {0x1E61}},
    {"\xc0\xaf", {}},              // overlong
    {"\xe0\x80\xaf", {}},          // overlong
    {"\xed\xa0\x80", {}},          // surrogate
    {"\xc3(", {0x0A28}},           // cut-off character
    {"\xe2\x96", {}},              // unfinished at the end
    {"\x1b[" + std::string(29, '1') + "~a", {0x1E61}},  // long, but it ends
    // several keys in one read
    {"ab\x7f" "c\r", {0x1E61, 0x3062, 0x0E08, 0x2E63, 0x1C0D}},
    {"\x1b\x1b", {0x011B, 0x011B}},  // Esc twice
    {"\x1b\x1bx", {0x011B, 0x2D00}},
    {"\x1b[", {}},                  // ESC and '[' with nothing after them: Alt+[, no key
    {"\x1b[1;5", {}},               // a sequence cut off is dropped whole, no Esc, no characters
    // Alt: ESC and a key
    {"\x1bx", {0x2D00}},
    {"\x1bX", {0x2D00}},
    {"\x1bq", {0x1000}},
    {"\x1b" "1", {0x7800}},
    {"\x1b" "0", {0x8100}},
    {"\x1b=", {0x8300}},
    {"\x1b!", {0x7800}},
    {"\x1b;", {0x2700}},
    {"\x1b ", {0x3900}},
    {"\x1b\r", {0x1C00}},
    {"\x1b\t", {0xA500}},
    {"\x1b\x7f", {0x0E00}},
    {"\x1b\x1b[A", {0x9800}},  // rxvt's Alt+Up
    {"\x1b\x1b" "a", {0x011B, 0x1E00}},
    {"\x1b\x1bOP", {0x6800}},  // Alt+F1
    {"\x1b\x19", {}},          // Alt+Ctrl+Y: no key
    {"\x1b\xc3\xa9", {}},     // Alt+é: no key
    {"\x1bxy", {0x2D00, 0x1579}},
    {"\xc3\xa9\x1b[B\x1bOP", {0x0082, 0x5000, 0x3B00}},
    // the keyboard protocol's keys ("disambiguate escape codes"): what the same keys give
    // without it
    {"\x1b[27u", {0x011B}},
    {"\x1b[27u\x1b[27u", {0x011B, 0x011B}},
    {"\x1b[27;5u", {0x011B}},
    {"\x1b[97u", {0x1E61}},
    {"\x1b[97;2u", {0x1E41}},
    {"\x1b[97;5u", {0x1E01}},   // Ctrl+A
    {"\x1b[97;69u", {0x1E01}},  // Ctrl+A with Caps Lock on
    {"\x1b[121;5u", {0x1519}},  // Ctrl+Y
    {"\x1b[99;5u", {0x2E03}},   // Ctrl+C
    {"\x1b[32;5u", {0x0300}},   // Ctrl+Space
    {"\x1b[91;5u", {0x011B}},   // Ctrl+[ is ESC
    {"\x1b[120;3u", {0x2D00}},  // Alt+X
    {"\x1b[120;4u", {0x2D00}},  // Alt+Shift+X
    {"\x1b[49;3u", {0x7800}},   // Alt+1
    {"\x1b[97;7u", {}},         // Ctrl+Alt+A: no key
    {"\x1b[13;3u", {0x1C00}},   // Alt+Enter
    {"\x1b[9;2u", {0x0F00}},    // Shift+Tab
    {"\x1b[127;3u", {0x0E00}},  // Alt+Backspace
    {"\x1b[57414u", {0x1C0D}},  // the keypad's Enter, 0 and +
    {"\x1b[57399u", {0x0B30}},
    {"\x1b[57413u", {0x0D2B}},
    {"\x1b[57419u", {0x4800}},  // the keypad's Up, Ctrl+Up and Del
    {"\x1b[57419;5u", {0x8D00}},
    {"\x1b[57426u", {0x5300}},
    {"\x1b[57427u", {}},        // the keypad's 5 without Num Lock
    {"\x1b[57376u", {}},        // F13
    {"\x1b[233u", {0x0082}},    // é
    {"\x1b[233;3u", {}},        // Alt+é
    {"\x1b[13~", {0x3D00}},     // F3 in the protocol's form
    {"\x1b[97:65;2u", {}},      // sub-parameters: not asked for
    {"\x1b[u", {}},
    {"\x1b[?1;2c", {}},         // a device attributes answer is no key
};

TEST(KeyDecode, SequencesGiveTheirPcKeyCodes) {
  for (const stream_case& c : stream_cases) {
    EXPECT_EQ(keys_of(c.bytes), c.keys) << "input: " << escaped(c.bytes);
  }
}

struct partial_case {
  std::string bytes;
  bool settled;
  decode_status status;
  std::uint16_t code;
  std::size_t length;
};

const partial_case partial_cases[] = {
    {"", false, decode_status::incomplete, 0, 0},
    {"\x1b", false, decode_status::incomplete, 0, 0},
    {"\x1b", true, decode_status::key, 0x011B, 1},
    {"\x1b[", false, decode_status::incomplete, 0, 0},
    {"\x1b[1;5", false, decode_status::incomplete, 0, 0},
    {"\x1b[1;5", true, decode_status::ignored, 0, 5},
    {"\x1b[", true, decode_status::ignored, 0, 2},
    {"\x1bO", true, decode_status::ignored, 0, 2},
    {"\x1bO", false, decode_status::incomplete, 0, 0},
    {"\x1b[[", false, decode_status::incomplete, 0, 0},
    {"\x1b[2", false, decode_status::incomplete, 0, 0},
    {"\xc3", false, decode_status::incomplete, 0, 0},
    {"\xc3", true, decode_status::ignored, 0, 1},
    {"\xe2\x96", false, decode_status::incomplete, 0, 0},
    {"\xe2\x96", true, decode_status::ignored, 0, 2},
    // ESC and a key is Alt with it at once; two ESCs wait: Esc twice, or Alt with a sequence
    {"\x1bx", false, decode_status::key, 0x2D00, 2},
    {"\x1b\x1b", false, decode_status::incomplete, 0, 0},
    {"\x1b\x1b", true, decode_status::key, 0x011B, 1},
    {"\x1b\x1b[", false, decode_status::incomplete, 0, 0},
    {"\x1b\x1bq", false, decode_status::key, 0x011B, 1},
    {"\x1b\xc3", false, decode_status::incomplete, 0, 0},
    // a complete key uses exactly its own bytes
    {"\x1b[1;5Dabc", false, decode_status::key, 0x7300, 6},
    {"\x1bOPx", false, decode_status::key, 0x3B00, 3},
    {"\xc3\xa9z", false, decode_status::key, 0x0082, 2},
    {"\x1b[99~x", false, decode_status::ignored, 0, 5},
    // a sequence that does not end is dropped instead of waited for
    {"\x1b[" + std::string(40, '1'), false, decode_status::ignored, 0, 32},
    // the answer to the keyboard protocol's query, with the flags in force
    {"\x1b[?1u", false, decode_status::keyboard_flags, 1, 5},
    {"\x1b[?0ux", false, decode_status::keyboard_flags, 0, 5},
    {"\x1b[?31u", false, decode_status::keyboard_flags, 31, 6},
    {"\x1b[?1", false, decode_status::incomplete, 0, 0},
};

void expect_decoded(const partial_case& c, const decoded& d) {
  const std::string what = "input: " + escaped(c.bytes) + (c.settled ? "(settled)" : "");
  EXPECT_EQ(d.status, c.status) << what;
  EXPECT_EQ(d.length, c.length) << what;
  if (c.status == decode_status::key || c.status == decode_status::keyboard_flags) {
    EXPECT_EQ(d.code, c.code) << what;
  }
}

TEST(KeyDecode, PartialSequencesWaitAndSettle) {
  for (const partial_case& c : partial_cases) expect_decoded(c, decode_key(c.bytes, c.settled, {}));
}

TEST(KeyDecode, SingleByteLocaleMapsThroughItsCharacterSet) {
  console::input_keys latin1;
  latin1.charset.utf8 = false;
  for (int b = 0xA0; b < 0x100; ++b) latin1.charset.high[b - 0x80] = static_cast<char32_t>(b);
  EXPECT_EQ(keys_of("\xe9", latin1), std::vector<std::uint16_t>{0x0082});        // é
  EXPECT_EQ(keys_of("\xa3" "a", latin1), (std::vector<std::uint16_t>{0x009C, 0x1E61}));  // £
  EXPECT_EQ(keys_of("\xa4", latin1), std::vector<std::uint16_t>{});              // ¤: no such glyph
  EXPECT_EQ(keys_of("\x85", latin1), std::vector<std::uint16_t>{});              // no character
  // UTF-8 is not decoded there: each byte stands for itself (Ä, é).
  EXPECT_EQ(keys_of("\xc4\xe9", latin1), (std::vector<std::uint16_t>{0x008E, 0x0082}));
}

// The terminal's own key strings win over the fixed tables, which still decode the rest; a
// string of its own that has begun is waited for.
TEST(KeyDecode, TheTerminalsOwnKeyStringsComeFirst) {
  console::input_keys own;
  own.strings = {{"\x1b[901~", 0x3B00}, {"\x1bXu", 0x4800}, {"\x1b[A", 0x5000}, {"\x1b[9", 0x4700}};
  struct owncase {
    std::string bytes;
    std::vector<std::uint16_t> with, without;
  };
  const owncase cases[] = {
      {"\x1b[901~", {0x3B00}, {}},
      {"\x1bXu", {0x4800}, {0x2D00, 0x1675}},
      {"\x1b[A", {0x5000}, {0x4800}},
      {"\x1b[1;5A", {0x8D00}, {0x8D00}},
      {"\x1b[9x", {0x4700, 0x2D78}, {}},  // the longest string matches: "ESC [ 9" alone here
      {"a\x1b[901~b", {0x1E61, 0x3B00, 0x3062}, {0x1E61, 0x3062}},
  };
  for (const owncase& c : cases) {
    EXPECT_EQ(keys_of(c.bytes, own), c.with) << escaped(c.bytes);
    EXPECT_EQ(keys_of(c.bytes), c.without) << escaped(c.bytes);
  }
  // "ESC X" may become the terminal's Up: it waits, where it would be Alt+X at once.
  EXPECT_EQ(decode_key("\x1bX", false, own).status, decode_status::incomplete);
  EXPECT_EQ(decode_key("\x1bX", true, own).code, 0x2D00);
  EXPECT_EQ(decode_key("\x1bX", false).code, 0x2D00);
}

TEST(KeyDecode, TerminalKeyStringsLeaveOutWhatTypesText) {
  const std::map<std::string, std::string> entry = {
      {"kf1", "\x1b[901~"}, {"kf12", "\x1b[912~"}, {"kcuu1", "\x1bXu"}, {"kbs", "\x08"},
      {"kf2", ""}, {"khome", "h"}, {"kend", "\xc3\xa9"}, {"knp", " x"},
  };
  const auto strings = console::terminal_key_strings([&](const char* name) {
    const auto it = entry.find(name);
    return it == entry.end() ? std::string() : it->second;
  });
  std::vector<std::pair<std::string, std::uint16_t>> got;
  for (const console::key_string& k : strings) got.emplace_back(k.bytes, k.code);
  const std::vector<std::pair<std::string, std::uint16_t>> expected = {
      {"\x1b[901~", 0x3B00}, {"\x1b[912~", 0x8600}, {"\x1bXu", 0x4800}, {"\x08", 0x0E08}};
  EXPECT_EQ(got, expected);
}

// After an ESC taken alone: the rest of a sequence is dropped whole (waited for while it may
// go on), anything else decoded as ever.
TEST(KeyDecode, AfterALoneEscTheRestOfASequenceIsDropped) {
  const partial_case cases[] = {
      {"[A", false, decode_status::ignored, 0, 2},
      {"[1;5Dx", false, decode_status::ignored, 0, 5},
      {"OP", false, decode_status::ignored, 0, 2},
      {"[1;5", false, decode_status::incomplete, 0, 0},
      {"[1;5", true, decode_status::ignored, 0, 4},
      {"O", false, decode_status::incomplete, 0, 0},
      {"O", true, decode_status::ignored, 0, 1},
      {"x[A", false, decode_status::key, 0x2D78, 1},
      {"\x1b[A", false, decode_status::key, 0x4800, 3},
  };
  for (const partial_case& c : cases) expect_decoded(c, console::decode_after_escape(c.bytes, c.settled));
}

}  // namespace
