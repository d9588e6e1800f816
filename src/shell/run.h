// The run of the program: start-up, the interactive phase, shutdown.
#pragma once

#include <cstdint>

#include "world/room.h"

// Steps 1 to 11 of a run on the current console; returns the exit code (1).
int quelmar_run();
// The interactive phase: the three screens, the start room, the command loop.
void interactive_phase(wld_table& world, std::int32_t startroom, std::int16_t zonenumber);
