// The text form of a room in a zone file: the line reader and the inline colour markup
// ("&" and a code letter) of descriptions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "world/room.h"

inline constexpr std::uint8_t ROOM_DESCRIPTION_COLOR = 11;  // base colour of room descriptions
inline constexpr std::uint8_t EXTRA_DESCRIPTION_COLOR = 7;  // base colour of exit and extra descriptions

// Lines of a zone file held in memory, handed out as they stand in the text, line end
// included, so that a record can be kept as the bytes it was read from. Lines may be of any
// length.
class linereader {
 public:
  // Reads its own copy of contents.
  explicit linereader(std::string contents);
  // Reads text where it lies; the text must outlive the reader.
  struct borrowed {};
  linereader(borrowed, std::string_view text);
  linereader(const linereader&) = delete;
  linereader& operator=(const linereader&) = delete;

  // The next line as it stands in the text, its "\n" or "\r\n" included (none on a last line
  // without one); false at the end. The view stays valid as long as the text; lines handed out
  // one after another lie one after another there.
  bool nextline(std::string_view& line);
  // True when the first line end of the contents was "\r\n".
  bool crlf() const { return uses_crlf; }
  // The text read.
  std::string_view text() const { return data; }
  // Where the next line starts, as an offset into the text; seek goes back there.
  std::size_t position() const { return pos; }
  void seek(std::size_t position) { pos = position; }

 private:
  std::string owned;
  std::string_view data;
  std::size_t pos = 0;
  bool uses_crlf = false;
};

// A line without its line end: the "\n" and a "\r" right before it.
std::string_view linecontent(std::string_view line);

// The code letter of a colour 1..15, or 0 when it has none.
char colorletter(std::uint8_t color);
// The colour of a code letter, or 0 when the letter is not a code.
std::uint8_t lettercolor(char letter);

// Whether a text's markup ends in a code cut short by the text's end: "&" and a code letter
// as its last two characters, starting a code. parsecolors warns of it with colorerror.
bool cutshortcode(std::string_view text);
void colorerror();  // "Error in parsing colors"
// Strips the markup from s (replacing it by the plain text) and returns its colour array.
colorarray parsecolors(std::string& s, std::uint8_t basecolor);
// The same without the colours and without the warning: s made its plain text.
void stripcolors(std::string& s);
// The marked-up form of a plain text with its colour array. It reads back as the same text
// and colours, also as lines of a zone file: a "~" that starts or ends a line keeps a code
// beside it, so that it does not end the text.
std::string reparsecolors(std::string_view text, const colorarray& colors, std::uint8_t basecolor);
