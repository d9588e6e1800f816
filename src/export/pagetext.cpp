// Escaping zone texts for SVG and HTML, and their colours as spans.
#include "export/pagetext.h"

#include <array>

#include "console/cp437.h"
#include "world/format.h"

namespace {

// What each byte becomes: its escape, or its glyph in UTF-8.
const std::array<std::string, 256>& bytetable() {
  // Built on the first call. The language makes this initialisation happen once even when several
  // threads arrive together, as they do when the atlas is written.
  static const std::array<std::string, 256> table = [] {
    std::array<std::string, 256> t;
    for (int b = 0; b < 256; ++b) {
      const auto c = static_cast<std::uint8_t>(b);
      if (c == '&') t[c] = "&amp;";
      else if (c == '<') t[c] = "&lt;";
      else if (c == '>') t[c] = "&gt;";
      else if (c == '"') t[c] = "&quot;";
      else if (c == '\'') t[c] = "&#39;";
      else if (c == '\n') t[c] = "\n";
      else if (c == '\r') t[c] = "";
      else if (c >= 0x20 && c < 0x7F) t[c] = std::string(1, static_cast<char>(c));
      else t[c] = console::utf8_encode(console::cp437_unicode(c));
    }
    return t;
  }();
  return table;
}

// Whether the byte goes out as it is.
constexpr bool plainbyte(unsigned char c) {
  // Has to agree with bytetable: a byte that needs an escape there must not count as plain here,
  // or it would reach the page unescaped.
  return c >= 0x20 && c < 0x7F && c != '&' && c != '<' && c != '>' && c != '"' && c != '\'';
}


// The characters a kept code takes from its "@" at i: "@" and the code's character, or a
// bracketed code ("@[F520]") up to its "]".
std::size_t keptcodelength(std::string_view text, std::size_t i) {
  // A "@" at the end of the text or of a line takes only itself, so the line break is kept.
  if (i + 1 >= text.size() || text[i + 1] == '\n') return 1;
  if (text[i + 1] == '[') {
    const std::size_t close = text.find(']', i + 2);
    // The "]" must come within 8 characters of the "@" and on the same line: "@[F520]" has it at
    // distance 6 and takes 7 characters. Otherwise only "@[" is taken.
    if (close != std::string_view::npos && close - i <= 8 && text.substr(i, close - i).find('\n') == std::string_view::npos)
      return close - i + 1;
  }
  return 2;
}

}  // namespace

void appendescaped(std::string& out, std::string_view text) {
  const auto& table = bytetable();
  // Start of the plain bytes not yet copied, which go out in one piece. For "a<b" the "<" at 1
  // first flushes "a", then adds its escape and sets run to 2; the last append brings "b".
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (plainbyte(c)) continue;
    out.append(text.data() + run, i - run);
    out += table[c];
    run = i + 1;
  }
  out.append(text.data() + run, text.size() - run);
}

void appendhref(std::string& out, std::string_view name) {
  static constexpr char hex[] = "0123456789ABCDEF";
  for (const char ch : name) {
    // Where char is signed, a byte from 0x80 up would be negative and index outside hex; as
    // unsigned, 0xE9 gives "%E9".
    const auto c = static_cast<unsigned char>(ch);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      out += ch;
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
}

void appendshortened(std::string& out, std::string_view text, std::size_t length) {
  if (text.size() <= length) {
    appendescaped(out, text);
    return;
  }
  // The cut comes before the escaping, so an escape is never split. At length 15, a text of 20
  // characters becomes 14 and the ellipsis.
  appendescaped(out, text.substr(0, length > 0 ? length - 1 : 0));
  out += "\u2026";
}

void appendcoloured(std::string& out, std::string_view text, const colorarray& colors, std::uint8_t base) {
  // The colours run parallel to the text, one byte for each character; when the lengths differ
  // they cannot be matched, and the text goes out uncoloured.
  if (!colors || colors->size() != text.size()) {
    appendescaped(out, text);
    return;
  }
  const std::string& c = *colors;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::uint8_t colour = shown(static_cast<std::uint8_t>(c[i]));
    std::size_t end = i;
    bool open = false;
    if (colour != base) {
      out += "<span class=\"c";
      out += std::to_string(colour);
      out += "\">";
      open = true;
    }
    std::size_t run = i;
    while (end < text.size() && shown(static_cast<std::uint8_t>(c[end])) == colour) {
      // A kept code's "@" starts a code the page does not show (a background, blinking).
      if ((static_cast<std::uint8_t>(c[end]) & keptcode) != 0 && text[end] == '@') {
        appendescaped(out, text.substr(run, end - run));
        // The whole code is skipped whatever colours its remaining characters have; the text
        // before it has just been written, and run restarts behind it.
        end += keptcodelength(text, end);
        run = end;
        continue;
      }
      ++end;
    }
    if (end > text.size()) end = text.size();
    if (run < end) appendescaped(out, text.substr(run, end - run));
    if (open) out += "</span>";
    // The character at i has the run's own colour, so end has moved on by at least one and the
    // loop comes to an end.
    i = end;
  }
}

const char* screencolour(int colour) {
  static constexpr std::array<const char*, 16> colours = {
      "#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
      "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff"};
  // The mask keeps the index within the table: 17 gives the entry of 1.
  return colours[static_cast<std::size_t>(colour) & 15];
}
