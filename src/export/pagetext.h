// Zone texts as they go into an SVG or HTML page: the file's bytes are code page 437 (as the
// editor shows them), written as UTF-8 with the characters that mark up escaped, so that any
// byte of a zone file makes well-formed XML.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "world/room.h"

// Appends text as the content of an element or an attribute's value: "&", "<", ">", '"' and
// "'" escaped, every other byte as the UTF-8 of its glyph (a line break stays a line break, a
// carriage return is left out).
void appendescaped(std::string& out, std::string_view text);
// Appends a file name as a link's target: every byte but letters, digits and "-._~"
// percent-encoded ("my zone.html" becomes "my%20zone.html"), so that a "#", "?" or "%" in it is
// part of the name.
void appendhref(std::string& out, std::string_view name);
// The same for at most length characters of text, with "…" after it when it was longer.
void appendshortened(std::string& out, std::string_view text, std::size_t length);

// Appends a text of a room with its colours as spans of classes "c0" to "c15" (each run of one
// colour one span; colour base without a span), the marks above a colour byte's colour left
// aside; a kept colour code of tbaMUD's that the page cannot show ("@0", "@[F520]") is left
// out with the characters it takes.
void appendcoloured(std::string& out, std::string_view text, const colorarray& colors, std::uint8_t base);

// The sixteen colours of the PC screen as CSS colours, by colour number.
const char* screencolour(int colour);
