// The rescue file: the zone as edited, written when it cannot be saved to its zone file
// (the final save failed, the file was changed by someone else) or when the run cannot go on
// (the terminal went away, the program was told to stop). It goes beside the zone file as
// "<zonefile>.rescue" (30.wld gives 30.wld.rescue), or, if that cannot be written, into the
// temporary directory under a name of its own; never over the zone file or an earlier
// rescue file that holds something else.
#pragma once

#include <string>

class twldfile;
class zonelock;

// "30.wld" gives "30.wld.rescue".
std::string rescuename(const std::string& zonefile);

// Writes text as the rescue file of zonefile; returns the path written ("" when no place
// would take it). Beside the zone file the first free name of 30.wld.rescue,
// 30.wld.rescue.1, ... is taken (a file already holding exactly text is taken as it is);
// then $TMPDIR (or /tmp) with a unique name. The file gets the zone file's permission bits
// beside it (and is always readable and writable by its owner), and is private to the user
// in the temporary directory.
std::string writerescue(const std::string& zonefile, const std::string& text);
// The zone as it is now, written as above.
std::string writerescue(twldfile& zone);

// True when there is nothing to rescue, as the zone file holds the zone as it is: nothing in
// it has changed since the file was read and nobody has changed the file since (the lock
// tells), or the file holds exactly text, the zone as a save writes it (the save wrote it).
bool nothingtorescue(twldfile& zone, const zonelock& lock, const std::string& text);

// The log line that tells where the rescue went (or that it could not be written).
std::string rescuemessage(const std::string& written);
