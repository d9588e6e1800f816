// The record of the standard output stream (see stdout_record in console.h): what the console
// adds to it, and the text of the PC screen's standard output as the ordinary terminal should
// get it.
#pragma once

#include <string>
#include <string_view>

namespace console {

// Adds text to the record while one is being kept; a record that cannot grow stops there.
void stdout_add_to_record(std::string_view text);

// Code page 437 text as the characters of the locale: "\r" and "\n" stay, every other byte
// becomes the glyph the PC screen shows for it, in UTF-8 when utf8 is set, else as the
// locale's multibyte character for that glyph or, where the locale has none, an ASCII
// stand-in. No byte of the result is a control other than "\r" and "\n".
std::string locale_text(std::string_view cp437, bool utf8);

}  // namespace console
