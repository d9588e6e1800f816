// The locks, the save and the rescue of the zones of a world edited in one run.
#include "shell/worldedit.h"

#include <sys/stat.h>

#include <optional>

#include "core/log.h"
#include "core/vformat.h"
#include "shell/abandon.h"
#include "shell/rescue.h"
#include "shell/savezone.h"
#include "world/atomicwrite.h"
#include "world/world.h"

namespace {

// The bytes the zone was read from, open or not.
std::string_view bytesread(const tzone& zone) {
  return zone.isopen() ? zone.file->readbytes() : std::string_view(zone.bytes);
}

// The zone's backup, made from the bytes read and flushed to the disk, with the zone file's
// permission bits.
writeresult writebackup(twldfile& file) {
  writeoptions options;
  struct stat st {};
  if (::stat(file.filename.c_str(), &st) == 0) options.mode = st.st_mode & 0666;
  return writefile_atomic(backupname(file.filename), std::string(file.readbytes()), options);
}

}  // namespace

worldedit::worldedit(tworld& w) : world(w), locks(w.zones.size()) {}

std::string worldedit::claim(int z) {
  if (z < 0 || z >= static_cast<int>(world.zones.size())) return {};
  auto& held = locks[static_cast<std::size_t>(z)];
  if (held) return {};
  const tzone& zone = world.zones[static_cast<std::size_t>(z)];
  auto lock = std::make_unique<zonelock>(zone.path);
  switch (lock->status()) {
    case zonelock::state::busy:
      return editedelsewhere(zone.path, lockholder(zone.path));
    case zonelock::state::unlockable:
      quelmarlog(1, unlockablemessage(zone.path));
      break;
    default:
      break;
  }
  // Edits made on bytes that are no longer the file's could only be saved over someone else's.
  if (lock->since(zone.path, bytesread(zone)) != zonelock::change::none)
    return zone.filename + " was changed by another program since it was read; it cannot be edited in this run.";
  held = std::move(lock);
  return {};
}

void worldedit::settle(int z) {
  if (z < 0 || z >= static_cast<int>(world.zones.size())) return;
  tzone& zone = world.zones[static_cast<std::size_t>(z)];
  if (zone.isopen() && !zone.file->changedsinceread()) locks[static_cast<std::size_t>(z)].reset();
}

bool worldedit::holds(int z) const {
  return z >= 0 && z < static_cast<int>(locks.size()) && locks[static_cast<std::size_t>(z)] != nullptr;
}

std::vector<int> worldedit::changedzones() {
  std::vector<int> changed;
  for (int z = 0; z < static_cast<int>(world.zones.size()); ++z) {
    tzone& zone = world.zones[static_cast<std::size_t>(z)];
    if (zone.isopen() && zone.file->changedsinceread()) changed.push_back(z);
  }
  return changed;
}

std::string worldedit::saveall() {
  std::string told;
  for (const int z : changedzones()) {
    tzone& zone = world.zones[static_cast<std::size_t>(z)];
    twldfile& file = *zone.file;
    if (const std::string why = claim(z); !why.empty()) {
      // Changed without its lock: nothing of it is written over the other run's.
      const std::string message = why + "\n" + rescuemessage(writerescue(file));
      quelmarlog(1, message);
      told += message;
      continue;
    }
    bool saved = false;
    told += savezone(file, *locks[static_cast<std::size_t>(z)], [&] { return writebackup(file); }, saved);
  }
  return told;
}

std::string worldedit::rescueall() {
  std::string lines;
  for (const int z : changedzones()) {
    tzone& zone = world.zones[static_cast<std::size_t>(z)];
    auto& lock = locks[static_cast<std::size_t>(z)];
    // A zone changed is held; should one not be, its file is looked at as it stands now.
    std::optional<zonelock> unheld;
    if (!lock) unheld.emplace(zone.path);
    const std::string line = rescueonabandon(*zone.file, lock ? *lock : *unheld);
    if (line.empty()) continue;
    if (!lines.empty()) lines += "\n";
    lines += line;
  }
  return lines;
}
