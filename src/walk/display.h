// The room display of the command screen: a whole room, one exit's description and one extra
// description, and the output routines they share. All write through the console's formatted
// output in the current window (the command screen's, rows 1-23).
#pragma once

#include <cstdint>
#include <string_view>

#include "world/room.h"

class tmudenv;
class tplace;

// Each takes the command screen's console at its saved cursor, writes from a new line and
// saves the cursor after it. The room: its name, number, sector, flags, description (read
// in), extras, triggers and exits; returns 1.
int look_at_item(troom& room, tmudenv& mudenv);
// The same for a room where the builder stands (here): in a world, an exit's room is looked
// for in every zone, one of another zone shown with its zone ("[3100] (zone 31)"), and one
// that exists nowhere is ">>Unbuilded room<<"; nothing is logged.
int look_at_item(troom& room, tmudenv& mudenv, const tplace* here);
// An exit's or an extra's description (read in).
void look_at_item(tdirfield& exit, tmudenv& mudenv);
void look_at_item(troomextra& extra, tmudenv& mudenv);

// A text with its colour array; "\n" is written as "\r\n". Characters without a colour
// (a missing or short array) take the current colour.
void colorprint(std::string_view text, const colorarray& colors);
void printkeywords(std::string_view keywordlist);  // "(%s) " upper case
// Names by the room's server family: tbaMUD's where tbamud is set.
void printroombitvector(std::int32_t roombitv, bool tbamud = false);
void printsectortype(std::int16_t sectortype, bool tbamud = false);
// The sector's name as the display writes it; null for a value with none.
const char* sectordisplayname(std::int16_t sectortype, bool tbamud = false);
// The same by the room's family, Merc's, ROM's and Envy's names for their rooms; and its
// flags as the display writes them.
const char* sectordisplayname(std::int16_t sectortype, bool tbamud, serverfamily family);
const char* sectordisplayname(const troom& room);
void printroomflags(const troom& room);

// After a move that left zone before for another: "You are in zone 31 (31.wld) now." on a
// line of its own at the command screen's cursor, saved after it; nothing when the zone stayed.
void saywhichzone(const tplace& here, int before, tmudenv& mudenv);

// An exit into another zone is logged once per (room, target) pair; this forgets the pairs
// logged so far (for a fresh log).
void forgetdisplaywarnings();
