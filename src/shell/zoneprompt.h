// The answer to the zone prompt "Edit zone: ": typed by the user, or given on the command
// line and shown after the prompt as if typed. Console positions are 1-based and relative
// to the current window.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

// The most characters the zone prompt takes; the answer followed by ".wld" is the file name.
inline constexpr std::size_t zoneanswerlength = 12;

// Reads the answer at the cursor (the line input takes at most zoneanswerlength characters),
// or, when one is given, writes it there in the current colours and takes it as it is.
std::string answerzone(const std::optional<std::string>& given);
