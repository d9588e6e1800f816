// Writing a zone's map or a world's atlas without editing (quelmar --map ZONEFILE OUT.svg,
// --map ZONEFILE OUT.html, --atlas WORLDDIR OUTDIR): the zone read by the editor's own reader
// beside the other zone files of its directory, as --check reads it. No terminal is needed,
// no lock is taken, nothing is written but the output (not even the backup).
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "world/room.h"

// What --map writes, by the output's name: ".svg" the map alone, ".html" or ".htm" the
// zone's page; none for any other name.
enum class mapformat { none, svg, html };
mapformat mapformatof(const std::string& output);

// --map: writes the map or page of the zone file at path to output. Returns 0 when written;
// 1 when the zone cannot be read (the reader's messages on err) or output cannot be written.
// The zone's texts are read in colours (the dialect the zone's form and texts give, or
// colours where it is chosen: --colours).
int runmap(const std::string& path, const std::string& output, std::FILE* err,
           std::optional<colordialect> colours = std::nullopt);

// --atlas: writes the atlas of the world of directory dir into outdir. Returns 0 when every
// zone was read and every page written; 1 otherwise (each zone that cannot be read is named
// on err with its reader's messages, and the index says so; the others' pages are written).
int runatlas(const std::string& dir, const std::string& outdir, std::FILE* err,
             std::optional<colordialect> colours = std::nullopt);
