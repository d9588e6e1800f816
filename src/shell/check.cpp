// The check of zone files without editing them: the reader's fatal message ends the reading
// of its file where it stands, and the messages of the log, then what the world of the
// file's directory tells of it, are what the check prints.
#include "shell/check.h"

#include <sys/stat.h>

#include "core/log.h"
#include "world/world.h"
#include "world/zonecheck.h"

namespace {

// What the check says of one zone of the world: its reading's messages, then the world's
// lines about it.
std::string zonemessages(tworld& world, int zone) {
  const tzone& here = world.zones[static_cast<std::size_t>(zone)];
  std::string messages;
  if (!here.zonproblem.empty())
    messages += "Its zone numbers' file " + here.zonpath + " cannot be read: " + here.zonproblem + ".\n";
  messages += here.messages;
  const std::string report = worldzonereport(world, zone);
  if (!report.empty() && !messages.empty() && messages.back() != '\n') messages += '\n';
  return messages + report;
}

// Each line of text with prefix before it.
std::string prefixed(const std::string& prefix, const std::string& text) {
  std::string out;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    const std::size_t next = end == std::string::npos ? text.size() : end + 1;
    out += prefix;
    out.append(text, at, next - at);
    at = next;
  }
  return out;
}

bool isdirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string checkzone(const std::string& path, std::optional<colordialect> colours) {
  logreset();
  tworld world;
  world.chosendialect = colours;
  world.open(tworld::directoryof(path), path);
  const int zone = world.zoneoffile(path);
  logreset();
  return zone < 0 ? std::string() : zonemessages(world, zone);
}

std::string checkworld(const std::string& dir, std::optional<colordialect> colours) {
  logreset();
  tworld world;
  world.chosendialect = colours;
  world.open(dir);
  logreset();
  if (world.zones.empty()) return "No zone files in " + dir + " (no index file, no N.wld file).\n";
  std::string messages;
  for (int zone = 0; zone < static_cast<int>(world.zones.size()); ++zone) {
    std::string text = zonemessages(world, zone);
    if (!text.empty() && text.back() != '\n') text += '\n';
    messages += prefixed(world.zones[static_cast<std::size_t>(zone)].filename + ": ", text);
  }
  return messages;
}

int runcheck(const std::string& path, std::FILE* out, std::optional<colordialect> colours) {
  std::string messages = isdirectory(path) ? checkworld(path, colours) : checkzone(path, colours);
  if (messages.empty()) return 0;
  // A few messages come without a line end of their own.
  if (messages.back() != '\n') messages += '\n';
  std::fwrite(messages.data(), 1, messages.size(), out);
  std::fflush(out);
  return 1;
}
