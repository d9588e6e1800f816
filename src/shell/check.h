// The check of zone files without editing them (quelmar --check FILE.wld, quelmar --check
// DIR): each zone is read by the editor's own reader, with all its checks, beside the other
// zone files of its directory, its world; the messages of the log and what the world tells
// of the zone are the result. No terminal is needed and nothing is written, not even the
// backup.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "world/room.h"

// Reads the zone file at path as the editor reads it when it starts, and returns the messages
// the log would show afterwards ("" for a zone that reads without any), then the lines of its
// check in its world: its exits, each resolved against the rooms of every zone file of its
// directory (an exit into a room of another file is no problem; one to a number no file has
// a room of is), its rooms outside its zone's numbers or in another file too. A fatal message
// ends the reading there, as it ends the editor, and is the last message. The log is left
// empty again.
std::string checkzone(const std::string& path, std::optional<colordialect> colours = std::nullopt);

// The same for every zone of the world of directory dir, in the world's order, each line
// beginning with the name of the file it is about ("31.wld: Room 3105: ..."); a world of no
// zone file says so.
std::string checkworld(const std::string& dir, std::optional<colordialect> colours = std::nullopt);

// --check: writes the messages of checkzone, or of checkworld for a directory, to out (ending
// with a line end); returns the exit code, 0 when there are none, else 1.
int runcheck(const std::string& path, std::FILE* out, std::optional<colordialect> colours = std::nullopt);
