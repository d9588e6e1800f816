// The end of a run that cannot go on: the terminal went away (hang-up, end of input) or the
// program was told to stop (SIGTERM, SIGHUP, SIGINT). The terminal backend's key wait ends
// the run here instead of through quelmar_exit directly, so that the zone as edited is
// rescued first while the interactive phase runs.
#pragma once

#include <functional>
#include <string>

// Runs the registered rescue once (if any), restores the terminal, writes the line the
// rescue returned to the standard error stream, and ends through quelmar_exit(code).
[[noreturn]] void quelmar_abandon(int code);

// The action quelmar_abandon runs first; it returns the line to show afterwards ("" shows
// nothing). An empty function registers none. Returns the old one.
std::function<std::string()> set_abandon_rescue(std::function<std::string()> rescue);
