// The atlas of a world: an index page (every zone with its name, numbers and rooms, and a map
// of which zones lead into which) and one page per zone (zonepage.h), the exits into other
// zones linked to their rooms on those zones' pages.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "world/world.h"

// The zones each zone's exits lead into, by zone: pairs (from, to), each once.
std::set<std::pair<int, int>> zoneconnections(tworld& world);

// The index page of the world's atlas.
std::string atlasindexhtml(tworld& world);

// Writes the atlas of the world (its zones open) into directory outdir, which is made when
// missing: index.html and a page for each zone that was read, in up to eight threads. Returns
// "" when every file was written, else the line that says why one was not.
std::string writeatlas(tworld& world, const std::string& outdir);
