// The tests' process as an ordinary user for a while, where it runs as root (CI runs so):
// permission bits stop root's file operations nowhere, and they must stop the program's as
// they stop a builder's. The effective user and group become nobody's (65534) and the given
// directories, with all that is in them, are handed to that user first; at the end the ids
// come back and the directories go back to their owners. Run as anyone else, nothing changes.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <vector>

class ordinaryuser {
 public:
  explicit ordinaryuser(std::vector<std::filesystem::path> trees);
  ~ordinaryuser();
  ordinaryuser(const ordinaryuser&) = delete;
  ordinaryuser& operator=(const ordinaryuser&) = delete;

  // False where root could not take the ordinary user's ids (no right to).
  bool ok() const { return good; }

 private:
  struct owned {
    std::filesystem::path path;
    uid_t uid;
    gid_t gid;
  };
  std::vector<owned> handed;  // what was handed to the user, with its owner before
  bool groupswitched = false, switched = false;
  bool good = true;
};
