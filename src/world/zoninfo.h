// What a zone's ".zon" file says of its rooms, read as the MUD servers' zone readers read its
// first lines: the zone's number, its name and the room numbers it gives. tbaMUD writes a
// builders line before the name and "bot top lifespan reset_mode ..." after it; CircleMUD 3.1
// has no builders line; CircleMUD 3.0 and 2.20 give "top lifespan reset_mode" only, the zone
// starting after the top of the zone before it. Lines that are empty or begin with "*" are
// passed over, as the servers' get_line passes them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct zoninfo {
  std::int32_t number = -1;  // "#30"
  std::string name;          // the name line without its "~"
  std::int32_t bottom = -1;  // -1 where the file gives the top alone
  std::int32_t top = -1;
  bool bottomgiven() const { return bottom >= 0; }
};

// The first lines of a .zon file's text read; nullopt when they are not one of the three
// forms, with why ("no numbers line after the zone's name", "its bottom 3100 is above its top
// 3099") when why is given.
std::optional<zoninfo> readzoninfo(std::string_view text, std::string* why = nullptr);
