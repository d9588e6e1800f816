// The bottom bar on screen row 25: its cell image and showing it.
#pragma once

#include <array>
#include <cstdint>

// 80 cells of (character, attribute): " <F1>: Help", blanks, "Quelmar v 0.1 ", all 0x1F.
extern const std::array<std::uint8_t, 160> mainbar;

// Puts the bar on screen row 25 (absolute coordinates: the window and cursor stay).
void showmainbar();
