// The zone file's advisory lock and the check of its contents at the save. The lock is flock
// on the zone file: it needs no file beside it (a read-only directory can still be edited in)
// and it goes with the process, however the process ends. The save replaces the zone file
// by a new one, which the lock does not follow; it is taken at the start of a run and the
// run ends soon after its save.
#include "shell/zonelock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "core/vformat.h"

namespace {

// Whether the file holds exactly the bytes read, compared a piece at a time; false when it
// cannot be read to its end.
bool holds(int fd, std::string_view read) {
  std::vector<char> chunk(1 << 16);
  std::size_t at = 0;
  for (;;) {
    const ssize_t n = ::read(fd, chunk.data(), chunk.size());
    if (n == 0) return at == read.size();
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    const auto got = static_cast<std::size_t>(n);
    if (got > read.size() - at || std::memcmp(chunk.data(), read.data() + at, got) != 0) return false;
    at += got;
  }
}

}  // namespace

zonelock::zonelock(const std::string& path) {
  // Non-blocking: a FIFO of that name must not stall the start; the lock itself never waits.
  fd = ownedfd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!fd.valid()) return;
  if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) {
    st = state::locked;
  } else {
    st = errno == EWOULDBLOCK ? state::busy : state::unlockable;
  }
  struct stat info {};
  known = st != state::busy && ::fstat(fd.get(), &info) == 0 && S_ISREG(info.st_mode);
}

zonelock::change zonelock::since(const std::string& path, std::string_view read) const {
  if (!known) return change::none;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return errno == ENOENT ? change::deleted : change::none;
  // The contents decide, always: a file rewritten in place with as many bytes and its time
  // put back (touch -r, rsync --inplace -t, a coarse clock) looks the same to stat.
  if (!S_ISREG(info.st_mode) || static_cast<std::size_t>(info.st_size) != read.size()) return change::changed;
  const ownedfd now(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!now.valid()) return change::unreadable;
  return holds(now.get(), read) ? change::none : change::changed;
}

std::string unreadablemessage(const std::string& zonefile) {
  const ownedfd fd(::open(zonefile.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  const char* why = fd.valid() ? "it could not be read" : std::strerror(errno);
  return logformat("%s can no longer be read (%s); it was left as it is.\n", zonefile.c_str(), why);
}

pid_t lockholder(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return 0;
  std::ifstream locks("/proc/locks");
  std::string line;
  // "1: FLOCK  ADVISORY  WRITE 4242 08:01:1234567 0 EOF"; a waiter's line has "->" after the
  // ordinal and is passed over.
  while (std::getline(locks, line)) {
    std::istringstream fields(line);
    std::string ordinal, kind, mode, access, device;
    long long pid = 0;
    if (!(fields >> ordinal >> kind) || kind != "FLOCK") continue;
    if (!(fields >> mode >> access >> pid >> device)) continue;
    const std::size_t last = device.rfind(':');
    if (last == std::string::npos) continue;
    const unsigned long long inode = std::strtoull(device.c_str() + last + 1, nullptr, 10);
    if (inode == static_cast<unsigned long long>(info.st_ino) && pid > 0 && pid != ::getpid())
      return static_cast<pid_t>(pid);
  }
  return 0;
}

std::string editedelsewhere(const std::string& zonefile, pid_t holder) {
  const std::string name = std::filesystem::path(zonefile).filename().string();
  if (holder <= 0) return name + " is being edited by another run.";
  return name + " is being edited by another run (pid " + std::to_string(holder) + ").";
}

std::string busymessage(const std::string& zonefile) {
  return logformat("%s is already being edited in another run of quelmar!\n", zonefile.c_str());
}

std::string unlockablemessage(const std::string& zonefile) {
  return logformat("Cannot lock %s: another run could edit it at the same time.\n", zonefile.c_str());
}
