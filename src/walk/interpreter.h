// The command words of the command screen, the abbreviation matching that selects them (and
// that look uses for directions and keywords), and the reading of a leading number.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// Set to 1 by the quit command when the zone file is to be saved; the shutdown reads it.
extern std::int16_t save;

// The command words in the order they are tried: the first that accepts the typed word wins.
inline constexpr int cmdcount = 23;
extern const std::array<const char*, cmdcount> cmdlist;

// Indexes into cmdlist.
enum command : int {
  cmd_repeat = 0,
  cmd_down,
  cmd_east,
  cmd_goto,
  cmd_north,
  cmd_qui,
  cmd_quit,
  cmd_south,
  cmd_up,
  cmd_west,
  cmd_look,
  cmd_edit,
  cmd_olc,
  cmd_purge,
  cmd_help,  // after the first fourteen, so that no word that selected one of them selects another
  cmd_dig,
  cmd_link,
  cmd_unlink,
  cmd_rooms,
  cmd_find,
  cmd_links,  // after link: "li" to "link" stay link, "links" is typed whole
  cmd_map,
  cmd_zcheck,
};

// 1 when the first word of text (up to its end or a blank) is a non-empty prefix of fullword,
// compared without regard to case; arguments then holds the rest of text after that word,
// one blank skipped. arguments is left alone on 0.
int isabbrev(std::string_view text, std::string_view fullword, std::string_view& arguments);

// The cmdlist index of the command a line selects (arguments set as by isabbrev), or -1.
int findcommand(std::string_view line, std::string_view& arguments);

// The decimal number at the start of text: leading blanks skipped, an optional sign, as many
// digits as follow; 0 when there are none. Values beyond the 32-bit range stick at its ends.
std::int32_t leadingnumber(std::string_view text);
