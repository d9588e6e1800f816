// --map and --atlas: the world read as --check reads it, the pages written.
#include "shell/exportcmd.h"

#include <cctype>
#include <string_view>

#include "core/log.h"
#include "export/atlas.h"
#include "export/zonepage.h"
#include "world/atomicwrite.h"
#include "world/world.h"

namespace {

// Only the characters of s are lowered, so suffix must be given in lower case: "MAP.SVG" ends with
// ".svg", while a suffix of ".SVG" would match nothing.
bool endswith(const std::string& s, const char* suffix) {
  const std::string end = suffix;
  // Both sizes are unsigned: without this test a name shorter than the suffix would make s.size()
  // - end.size() wrap round and index far outside s.
  if (s.size() < end.size()) return false;
  for (std::size_t i = 0; i < end.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[s.size() - end.size() + i])) != end[i]) return false;
  return true;
}

// Writes what reading the zone told, each line after prefix, ending with a line end.
void tell(std::FILE* err, const std::string& prefix, const std::string& messages) {
  std::size_t at = 0;
  while (at < messages.size()) {
    std::size_t end = messages.find('\n', at);
    // A last line without a line end runs to the end of messages; at then lands one past the size,
    // which ends the loop.
    if (end == std::string::npos) end = messages.size();
    const std::string_view line(messages.data() + at, end - at);
    // A line that names the file already takes no prefix.
    const bool named = line.substr(0, prefix.size()) == prefix;
    // The view points into messages and has no terminating null of its own, so the precision sets
    // where the line stops.
    std::fprintf(err, "quelmar: %s%.*s\n", named ? "" : prefix.c_str(), static_cast<int>(line.size()), line.data());
    at = end + 1;
  }
}

// The reason a zone of the world that was not read gives.
std::string whynotread(const tzone& zone) {
  return zone.messages.empty() ? "the zone file cannot be read" : zone.messages;
}

}  // namespace

mapformat mapformatof(const std::string& output) {
  if (endswith(output, ".svg")) return mapformat::svg;
  if (endswith(output, ".html") || endswith(output, ".htm")) return mapformat::html;
  return mapformat::none;
}

int runmap(const std::string& path, const std::string& output, std::FILE* err, std::optional<colordialect> colours) {
  logreset();
  tworld world;
  world.chosendialect = colours;
  world.open(tworld::directoryof(path), path);
  logreset();
  const int zone = world.zoneoffile(path);
  // The sign is tested first, so a file that is no zone of the world never becomes an index.
  if (zone < 0 || !world.zones[static_cast<std::size_t>(zone)].read()) {
    tell(err, path + ": ", zone < 0 ? "the zone file cannot be read" : whynotread(world.zones[static_cast<std::size_t>(zone)]));
    return 1;
  }
  // Any name but .svg gets the page, mapformat::none included; parsecommandline refuses such names
  // before they come here.
  const std::string data =
      mapformatof(output) == mapformat::svg ? zonemapsvg(world, zone) : zonepagehtml(world, zone);
  writeoptions options;
  options.sync = false;
  options.followlink = true;
  const writeresult result = writefile_atomic(output, data, options);
  if (!result) {
    std::fprintf(err, "quelmar: %s\n", result.reason(output).c_str());
    return 1;
  }
  return 0;
}

int runatlas(const std::string& dir, const std::string& outdir, std::FILE* err, std::optional<colordialect> colours) {
  logreset();
  tworld world;
  world.chosendialect = colours;
  world.open(dir, std::nullopt, true);
  logreset();
  if (world.zones.empty()) {
    std::fprintf(err, "quelmar: No zone files in %s (no index file, no N.wld file).\n", dir.c_str());
    return 1;
  }
  int code = 0;
  // A failed zone does not stop the loop: each one is told, the atlas is still written, and code
  // carries the 1 to the end.
  for (const tzone& zone : world.zones)
    if (!zone.read()) {
      tell(err, zone.filename + ": ", whynotread(zone));
      code = 1;
    }
  const std::string failure = writeatlas(world, outdir);
  if (!failure.empty()) {
    std::fprintf(err, "quelmar: %s\n", failure.c_str());
    return 1;
  }
  return code;
}
