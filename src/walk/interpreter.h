// The command words of the command screen, the abbreviation matching that selects them (and
// that look uses for directions and keywords); numbers typed come from core/number.h.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/number.h"  // leadingnumber, wholenumber

// Set to 1 by the quit command when the zone file is to be saved; the shutdown reads it.
extern std::int16_t save;

// 1 when the first word of text (up to its end or a blank) is a non-empty prefix of fullword,
// compared without regard to case; arguments then holds the rest of text after that word,
// one blank skipped. arguments is left alone on 0.
int isabbrev(std::string_view text, std::string_view fullword, std::string_view& arguments);

// The cmdlist index (walk/commands.h) of the command a line selects (arguments set as by
// isabbrev), or -1.
int findcommand(std::string_view line, std::string_view& arguments);
