// The run of the program: start-up, the interactive phase, shutdown.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "world/room.h"

class tmudenv;
class tdescedit;
class troomedit;

// A whole run on the current console (the zone asked for and read, the start room, the
// interactive phase, the save, the log); returns the exit code (1). Every end of a
// run comes back here: a fatal message shows the log and waits for a key, a terminal that
// went away gets the zone as edited rescued and the terminal restored; neither saves.
int quelmar_run();
// The same, with the zone prompt answered by zoneanswer when one is given (the command line's
// ZONE, at most 12 characters).
int quelmar_run(const std::optional<std::string>& zoneanswer);
// The interactive phase: the three screens, the start room, the command loop.
void interactive_phase(wld_table& world, std::int32_t startroom, std::int16_t zonenumber);

// The screens of the interactive phase while it runs, for what watches a run from outside
// (the random session tests); every pointer is null outside the interactive phase.
struct interactive_screens {
  wld_table* world = nullptr;
  tmudenv* mudenv = nullptr;
  tdescedit* descedit = nullptr;
  troomedit* roomedit = nullptr;
};
const interactive_screens& current_screens();
