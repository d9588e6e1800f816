// The end of a run that cannot go on: the terminal went away (hang-up, end of input) or the
// program was told to stop (SIGTERM, SIGHUP, SIGINT), which the console reports by throwing
// console::terminal_gone out of its key wait. During the editing the zone as edited is
// rescued first; the run then ends with the terminal restored and one line on the standard
// error stream.
#pragma once

#include <string>

class twldfile;
class zonelock;

// Writes the zone as it is now to its rescue file, unless there is nothing to rescue (the
// zone file holds it as it is); returns the line that tells where it went (or that it could
// not be written), "" when nothing was written.
std::string rescueonabandon(twldfile& zone, const zonelock& lock);

// Restores the terminal, writes line (when not empty; a world's rescue gives one line a zone,
// separated by "\n") to the standard error stream with control bytes made harmless, and
// returns the exit code, 1.
int abandonrun(const std::string& line);
