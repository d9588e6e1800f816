// Drawing for the command screen's full-screen views (the room lists and the map): text put
// straight into cells, and the double-line box they stand in. Positions are 1-based absolute
// screen columns and rows. The views use rows 1-23 only: row 24 stays blank and row 25
// keeps the bottom bar.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/areas.h"
#include "world/zonelinks.h"

namespace boxscreen {

inline constexpr int toprow = commandarea.top, bottomrow = commandarea.bottom;
inline constexpr int leftcol = commandarea.left, rightcol = commandarea.right;

// Colours of the views (foreground on black unless named).
inline constexpr std::uint8_t brown = 6, lightgrey = 7, darkgrey = 8, lightcyan = 11, lightred = 12,
                             lightmagenta = 13, yellow = 14, white = 15;
inline constexpr std::uint8_t highlight = 0x70;  // black on light grey

// What an exit leads to, as a colour: yellow one way, light red to a room the zone does not
// have, light magenta into another zone, dark grey a window, light grey otherwise.
std::uint8_t exitcolour(exitkind kind);

// Text with one attribute for every character, or one attribute a character (attrs as long
// as text), written into the cells from (col, row) on; nothing past column 80.
void paint(int col, int row, std::string_view text, std::uint8_t attr);
void paint(int col, int row, std::string_view text, std::string_view attrs);

// The box over rows 1-23: "╔═╗" on row 1, "║" down columns 1 and 80, "╚═╝" on row 23, the
// inside blank. With splitcol, a second "║" down that column, joined by "╦" and "╩".
// title stands on the top border from column 3 ("═ title ═"), legend on the bottom border;
// with splitcol, rightlegend on the bottom border right of the inner line.
void drawbox(std::string_view title, std::string_view legend, int splitcol = 0, std::string_view rightlegend = {});
// Puts text on the bottom border from column 3 (and rightlegend from two columns right of
// splitcol), the rest of the border redrawn; neither runs over the border's corners and joins.
void drawlegend(std::string_view legend, int splitcol = 0, std::string_view rightlegend = {});

// text cut or padded with blanks to exactly width characters.
std::string fit(std::string_view text, std::size_t width);

// The mark in the last cell of a name cut to its column: "»" of code page 437.
inline constexpr char cutmark = static_cast<char>(0xAF);
// A name in width characters, as fit puts it, but one cut short ends in cutmark.
std::string fitname(std::string_view name, std::size_t width);
// A name laid out over at most rows rows of width characters, broken at blanks (a word wider
// than a row is cut at the row's end); a name that needs more rows ends its last one in
// cutmark. No rows for an empty name.
std::vector<std::string> wrapname(std::string_view name, std::size_t width, std::size_t rows);
// A number right-aligned in width characters.
std::string rightaligned(long number, std::size_t width);

}  // namespace boxscreen
