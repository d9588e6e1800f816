// The answer to the zone prompt "Edit zone: ": typed by the user, or given on the command
// line and shown after the prompt as if typed. Console positions are 1-based and relative
// to the current window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// The most characters the zone prompt takes; the answer followed by ".wld" is the file name.
inline constexpr std::size_t zoneanswerlength = 12;

// Reads the answer at the cursor (the line input takes at most zoneanswerlength characters),
// or, when one is given, writes it there in the current colours and takes it as it is.
// nullopt when the user ended the run there with Ctrl+C.
std::optional<std::string> answerzone(const std::optional<std::string>& given);

// True for the key that ends the run at the start-up questions, before anything has changed.
bool endsstartup(std::uint16_t key);

// The zone file's name for an answer: the answer and ".wld", unless it ends in ".wld" already
// or names an area file (".are").
std::string zonefilename(const std::string& answer);
