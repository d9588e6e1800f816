// The terminal's character set as the locale (LC_CTYPE) and the terminal give it: how each
// code page 437 byte is sent, and how input bytes are read.
#pragma once

#include <array>
#include <string_view>

#include "console/keydecode.h"
#include "console/termwriter.h"

namespace console {

struct term_charset {
  bool utf8 = true;                    // the locale's characters are UTF-8
  std::array<term_glyph, 256> glyphs;  // how each code page 437 byte is sent
  input_charset input;                 // how input bytes 0x80-0xFF are read
};

// Of the current locale; where it has no character for a glyph, the terminal's line-drawing
// set stands in where it has the glyph, else an ASCII stand-in (ncurses must have set the
// terminal up).
term_charset read_charset();

// What a terminal's acsc capability (pairs of a code letter, "q" for the horizontal line, and
// the character the terminal shows it with in its line-drawing set) maps each code letter
// to: 0 where it lists none, or only a control character, which would act instead of show.
std::array<unsigned char, 128> acs_chars(std::string_view acsc);

}  // namespace console
