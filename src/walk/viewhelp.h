// The help pages of the command screen's full-screen views (F1 in a room list or on the map):
// their keys and what their marks mean, over screen rows 1-23 until a key is pressed; then
// the view comes back exactly as it was.
#pragma once

void showlisthelp();
void showmaphelp();
