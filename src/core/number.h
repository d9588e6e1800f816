// Numbers typed by the user: the number at the start of a text, and a text that is a whole
// number and nothing else.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The decimal number at the start of text: leading blanks skipped, an optional sign, as many
// digits as follow; 0 when there are none. Values beyond the 32-bit range stick at its ends.
std::int32_t leadingnumber(std::string_view text);

// The number when text is one whole decimal number (an optional sign and digits, blanks
// before and after allowed), read as leadingnumber reads it; nullopt for anything else: no
// digits, or anything after them but blanks ("abc", "30x1", "", "-").
std::optional<std::int32_t> wholenumber(std::string_view text);
