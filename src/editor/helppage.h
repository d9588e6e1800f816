// A page of help over screen rows 1-23 (the bottom bar on row 25 stays), shown until a key
// is pressed; then the screen comes back exactly as it was: every cell, the window, the
// cursor and the colours, so that the screen that showed it goes on as if nothing happened.
#pragma once

#include <functional>
#include <string>

#include "world/room.h"

// Clears rows 1-23 in light grey on black, lets draw write the page there (the window is
// rows 1-23, positions relative to it), waits for one key and drops it (an extended key with
// both its reads), and puts everything back.
void showhelppage(const std::function<void()>& draw);

// The line of the room editor's and the description editor's pages that names both colour
// dialects and the one the zone in hand writes.
std::string dialectline(colordialect dialect);
