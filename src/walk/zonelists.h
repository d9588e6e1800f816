// The lists of the commands rooms, find, links and zcheck: which rows they hold and how each
// row is laid out. Column positions are 0-based characters of a list row (the list screen
// shows character i at screen column i + 2).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "walk/roomlist.h"
#include "world/room.h"

// One room: number, name, sector, its exits as the letters N E S W U D (in the colour of what
// each leads to; "-" where there is none) and "broken" or "one-way" when an exit is.
listrow roomrow(wld_table& wld, std::int16_t zone, int slot);

// Every room of the zone.
roomlist roomslist(wld_table& wld, std::int16_t zone);
// The rooms whose name, description, extra keywords or extra texts hold text, without regard
// to case; line breaks and runs of blanks count as one blank.
roomlist findlist(wld_table& wld, std::int16_t zone, std::string_view text);
// The exits of other rooms that lead into the room in slot, then its exits into other zones.
roomlist linkslist(wld_table& wld, std::int16_t zone, int slot);
// The zone check from the lowest-numbered room, one row a problem.
roomlist zchecklist(wld_table& wld, std::int16_t zone);
