// The bottom bar on screen row 25: its cell image and showing it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// 80 cells of (character, attribute): " <F1>: Help", blanks, "Quelmar v 0.1 ", all 0x1F.
extern const std::array<std::uint8_t, 160> mainbar;

// Puts the bar on screen row 25 (absolute coordinates: the window and cursor stay).
void showmainbar();

// Puts a message on screen row 25 in place of the bar, from column 2 in yellow on the bar's
// blue (cut at column 79); showmainbar puts the bar back. The window and cursor stay.
void showbarmessage(std::string_view text);
