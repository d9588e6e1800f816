// The run of the program: start-up, the interactive phase, shutdown.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "world/room.h"

class tsession;
class tworld;
class zoneguard;

// What watches a run from outside (the random session tests): called with the session once
// the interactive phase has made it, and with null when the phase ends, however it ends.
using sessionwatch = std::function<void(const tsession*)>;

// A whole run on the current console (the zone asked for and read, the start room, the
// interactive phase, the save, the log); returns the exit code (1). Every end of a
// run comes back here: a fatal message shows the log and waits for a key, a terminal that
// went away gets the zone as edited rescued and the terminal restored; neither saves.
int quelmar_run();
// The same, with the zone prompt answered by zoneanswer when one is given (the command line's
// ZONE, at most 12 characters), and the session shown to watch when one is given.
int quelmar_run(const std::optional<std::string>& zoneanswer, const sessionwatch& watch = {});
// The interactive phase: the session on the zone, the start room, the command loop.
void interactive_phase(wld_table& world, std::int32_t startroom, std::int16_t zonenumber,
                       const sessionwatch& watch = {});
// The same in zone zone of a world (standing in slot startroom there), whose zones may be
// changed as guard allows.
void interactive_phase(tworld& world, int zone, std::int32_t startroom, zoneguard& guard,
                       const sessionwatch& watch = {});
// The same with the zone's colour dialect chosen (the command line's --colours).
int quelmar_run(const std::optional<std::string>& zoneanswer, std::optional<colordialect> colours,
                const sessionwatch& watch = {});
