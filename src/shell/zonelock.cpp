// The zone file's advisory lock and the fingerprint of its contents. The lock is flock on
// the zone file: it needs no file beside it (a read-only directory can still be edited in)
// and it goes with the process, however the process ends. The save replaces the zone file
// by a new one, which the lock does not follow; it is taken at the start of a run and the
// run ends soon after its save.
#include "shell/zonelock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/vformat.h"

namespace {

// FNV-1a over the whole file; false when it cannot be read to its end.
bool digestof(int fd, std::uint64_t& digest) {
  std::uint64_t h = 14695981039346656037ull;
  char chunk[4096];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    for (ssize_t i = 0; i < n; ++i) {
      h ^= static_cast<unsigned char>(chunk[i]);
      h *= 1099511628211ull;
    }
  }
  digest = h;
  return true;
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
  if (st != state::busy && ::fstat(fd.get(), &info) == 0 && S_ISREG(info.st_mode) && digestof(fd.get(), digest)) {
    known = true;
    size = info.st_size;
  }
}

zonelock::change zonelock::since(const std::string& path) const {
  if (!known) return change::none;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return errno == ENOENT ? change::deleted : change::none;
  // The contents decide, always: a file rewritten in place with as many bytes and its time
  // put back (touch -r, rsync --inplace -t, a coarse clock) looks the same to stat.
  if (!S_ISREG(info.st_mode) || info.st_size != size) return change::changed;
  const ownedfd now(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!now.valid()) return change::changed;
  std::uint64_t d = 0;
  return digestof(now.get(), d) && d == digest ? change::none : change::changed;
}

std::string busymessage(const std::string& zonefile) {
  return logformat("%s is already being edited in another run of quelmar!\n", zonefile.c_str());
}

std::string unlockablemessage(const std::string& zonefile) {
  return logformat("Cannot lock %s: another run could edit it at the same time.\n", zonefile.c_str());
}
