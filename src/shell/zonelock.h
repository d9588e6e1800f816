// The advisory lock a run holds on its zone file while editing it (flock on the zone file
// itself, exclusive, never waited for), and what the file was when it was locked, so that
// the save at the end can tell whether someone else changed or deleted it since.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "core/fd.h"

class zonelock {
 public:
  enum class state {
    locked,      // ours until the object goes
    busy,        // another run holds it
    unlockable,  // the file system takes no lock; editing goes on without one
    missing,     // the file cannot be opened (the zone file reader says so)
  };
  enum class change {
    none,
    deleted,
    changed,
    unreadable,  // there, but it cannot be opened to be compared (its permissions were changed)
  };

  // Opens path and tries to lock it; its contents are not read.
  explicit zonelock(const std::string& path);
  zonelock(const zonelock&) = delete;
  zonelock& operator=(const zonelock&) = delete;

  state status() const { return st; }
  // How the file at path stands now against what the run read of it (`read`): the same (also
  // when only its time changed, or it was replaced by the same bytes), gone, other contents,
  // or no longer readable. The file is read and compared with read, always.
  change since(const std::string& path, std::string_view read) const;

 private:
  ownedfd fd;  // closing it releases the lock
  state st = state::missing;
  bool known = false;  // a regular file was locked
};

// The process that holds a lock on the file at path (flock, as zonelock takes it), from the
// kernel's table of locks (/proc/locks); 0 when none is known.
pid_t lockholder(const std::string& path);
// A zone of a world another run edits: "31.wld is being edited by another run (pid 4242)."
// (without the pid where it is not known).
std::string editedelsewhere(const std::string& zonefile, pid_t holder);

// The messages of a refused or missing lock, for the log.
std::string busymessage(const std::string& zonefile);
// The message of a zone file that can no longer be read, with the system's reason.
std::string unreadablemessage(const std::string& zonefile);
std::string unlockablemessage(const std::string& zonefile);
