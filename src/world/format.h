// The text form of a room in a zone file: the line reader and the inline colour markup
// ("&" and a code letter) of descriptions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "world/room.h"

inline constexpr std::uint8_t ROOM_DESCRIPTION_COLOR = 11;  // base colour of room descriptions
inline constexpr std::uint8_t EXTRA_DESCRIPTION_COLOR = 7;  // base colour of exit and extra descriptions

// Lines of a zone file held in memory. Lines may be of any length; "\r\n" is accepted and
// comes out as "\n".
class linereader {
 public:
  explicit linereader(std::string contents);
  // The next line with its "\n" (none on a last line without one); false at the end.
  bool getline(std::string& line);
  // The same without a copy: the view points into the reader's buffer and stays valid as
  // long as the reader. Lines handed out one after another lie one after another there.
  bool nextline(std::string_view& line);
  bool eof() const { return pos >= data.size(); }
  // True when the first line end of the contents was "\r\n".
  bool crlf() const { return uses_crlf; }

 private:
  std::string data;
  std::size_t pos = 0;
  bool uses_crlf = false;
};

// The code letter of a colour 1..15, or 0 when it has none.
char colorletter(std::uint8_t color);
// The colour of a code letter, or 0 when the letter is not a code.
std::uint8_t lettercolor(char letter);

// Strips the markup from s (replacing it by the plain text) and returns its colour array.
colorarray parsecolors(std::string& s, std::uint8_t basecolor);
// The marked-up form of a plain text with its colour array.
std::string reparsecolors(std::string_view text, const colorarray& colors, std::uint8_t basecolor);
// Whether the reader of a description keeps its blank lines (room descriptions) or drops
// them (exit and extra descriptions).
enum class blanklines { kept, dropped };
// The same, for a text read back under the given rule: where blank lines are dropped, each
// one is written with a code before its newline, so that it reads back as a line.
std::string reparsecolors(std::string_view text, const colorarray& colors, std::uint8_t basecolor,
                          blanklines reader);
