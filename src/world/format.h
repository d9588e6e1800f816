// The text form of a room in a zone file: the line reader and the inline colour markup of
// descriptions, in either dialect: "&" and a code letter, or tbaMUD's "@" codes.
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

// tbaMUD's "@" codes, as its reader takes them (the "@" codes of its output, and parse_at, which
// leaves "@@" for a literal "@"): "@n" back to normal (the text's base colour here), "@d" black,
// "@r" "@g" "@y" "@b" "@m" "@c" "@w" and their capitals (the bright colours, "@D" dark grey).
// Any other "@" and what follows it (backgrounds "@0" to "@7", blinking, 256 colours "@[F520]",
// ...) is a code this program does not show: it is kept as its characters, in the colour in
// force, its "@" marked keptcode so that it is written back as it stood.
//
// Marks above the colour of a colour byte; texts in "&" markup have none. Whatever shows a
// colour byte shows its low four bits (shown).
inline constexpr std::uint8_t colorbits = 0x0F;
inline constexpr std::uint8_t keptcode = 0x10;  // this "@" starts a code written as it stands
inline constexpr std::uint8_t setbycode = 0x20; // the base colour set by its own code ("@C"), not normal
inline constexpr std::uint8_t shown(std::uint8_t color) { return color & colorbits; }
// The colour a character typed in place of or after one of this colour takes: the same, but
// not a kept code's "@".
inline constexpr std::uint8_t typedcolor(std::uint8_t color) { return color & static_cast<std::uint8_t>(~keptcode); }

// The colour of a tbaMUD code letter (0 for "d", black), or -1 when it is no colour the
// program shows ("n" included); the code letter of a colour 0..15.
int tbamudlettercolor(char letter);
char tbamudcolorletter(std::uint8_t color);

// Strips tbaMUD's codes from s and returns its colour array (with its marks); never warns.
// Every line break is in the base colour: its colour is that of no code.
colorarray parsetbamud(std::string& s, std::uint8_t basecolor);
// The text with tbaMUD's codes: a code where the colour changes ("@n" back to normal), "@@" for
// a "@" typed, a kept code's "@" as it stood, and "@n" after the last character when the text
// ends in another colour (unless that character is a kept code's "@", which takes none). Line breaks take no code of their own (a colour goes on over them).
// It reads back as the same text and colours (those of line breaks aside), also as lines of a
// zone file (a "~" at the start or the end of a line keeps a code beside it).
std::string reparsetbamud(std::string_view text, const colorarray& colors, std::uint8_t basecolor);

// The same by the dialect.
colorarray parsecolors(std::string& s, std::uint8_t basecolor, colordialect dialect);
void stripcolors(std::string& s, colordialect dialect);
std::string reparsecolors(std::string_view text, const colorarray& colors, std::uint8_t basecolor,
                          colordialect dialect);

// The dialect of a zone by its form: tbaMUD's for six-field flags lines, "&" for three-field
// ones. (Its texts do not choose: what a save writes in one dialect may read otherwise in the
// other, and the zone must read the same after a save; --colours chooses.)
colordialect zonedialect(bool sixfield);
// "&" or "@" (tbaMUD), as the help pages and the README name them.
const char* dialectname(colordialect dialect);
