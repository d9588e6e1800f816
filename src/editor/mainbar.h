// The few globals of the running program: the save flag set by the quit command and the
// image of the bottom bar on screen row 25.
#pragma once

#include <array>
#include <cstdint>

extern std::int16_t save;
// 80 cells of (character, attribute): " <F1>: Help", blanks, "Quelmar v 0.1 ", all 0x1F.
extern const std::array<std::uint8_t, 160> mainbar;
