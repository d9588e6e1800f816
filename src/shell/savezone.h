// The save at the end of a run: the zone file is written when the user asked for it, unless
// that would overwrite what someone else put there or cannot be done; then the zone as
// edited goes to the rescue file instead. Every outcome other than a plain save is told in
// the log, and none of them ends the run: shutdown goes on to show the log.
#pragma once

#include <functional>
#include <string>

#include "world/atomicwrite.h"

class twldfile;
class zonelock;

// Saves or rescues the zone; returns what it told the log ("" after a plain save), so that
// shutdown can show it even when the log was too full to take it.
std::string savezone(twldfile& zone, const zonelock& lock);
// The same for a zone of a world: backup is made just before the zone file is replaced (a
// backup that cannot be made leaves the zone file as it is and rescues the zone), and saved
// is set when the zone file was written.
std::string savezone(twldfile& zone, const zonelock& lock, const std::function<writeresult()>& backup, bool& saved);
