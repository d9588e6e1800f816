// Output routines of the room display. All write through the console's formatted output in
// the current window (the command screen's, rows 1-23).
#pragma once

#include <cstdint>
#include <string_view>

#include "world/room.h"

// A text with its colour array; "\n" is written as "\r\n". Characters without a colour
// (a missing or short array) take the current colour.
void colorprint(std::string_view text, const colorarray& colors);
void printkeywords(std::string_view keywordlist);  // "(%s) " upper case
// Names by the room's server family: tbaMUD's where tbamud is set.
void printroombitvector(std::int32_t roombitv, bool tbamud = false);
void printsectortype(std::int16_t sectortype, bool tbamud = false);
// The sector's name as the display writes it; null for a value with none.
const char* sectordisplayname(std::int16_t sectortype, bool tbamud = false);

// An exit into another zone is logged once per (room, target) pair; this forgets the pairs
// logged so far (for a fresh log).
void forgetdisplaywarnings();
