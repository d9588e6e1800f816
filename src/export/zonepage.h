// A zone as one self-contained HTML page (its styles inside it, no script, nothing fetched):
// its map, then every room with its number, name, sector, flags, description in its colours,
// extra descriptions and exits; the rooms on the map link to their entries, the exits to the
// rooms they lead to. In an atlas, exits into other zones link to those zones' pages.
#pragma once

#include <functional>
#include <string>

#include "world/world.h"

struct pageoptions {
  // The page of another zone of the world ("31.html"); none: exits into other zones are named,
  // not linked.
  std::function<std::string(int zone)> zonepage;
  std::string index;  // the atlas's index page the page links back to; "" for none
};

// The page of an open or unopened zone that was read (the zone is opened).
std::string zonepagehtml(tworld& world, int zone, const pageoptions& options = {});
// The same appended to out (a buffer kept from page to page allocates for the largest only).
// The world is only read when the zone is open: pages of open zones may be made in threads of
// their own, each with its own log capture (the texts are read with the log kept quiet).
void appendzonepage(std::string& out, tworld& world, int zone, const pageoptions& options = {});
// The zone's map alone, an SVG file's contents.
std::string zonemapsvg(tworld& world, int zone);

// The page's name for a zone in an atlas: its file's name with ".html" for ".wld" ("30.html").
std::string zonepagename(const tzone& zone);

// The page's styles, shared by the atlas's index.
extern const char* const pagestyle;
