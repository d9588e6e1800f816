// Root taking an ordinary user's ids for a while, for the tests of what permission bits stop.
#include "support/ordinaryuser.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace {

constexpr uid_t nobody = 65534;
constexpr gid_t nogroup = 65534;

}  // namespace

ordinaryuser::ordinaryuser(std::vector<std::filesystem::path> trees) {
  if (::geteuid() != 0) return;
  auto hand = [this](const std::filesystem::path& p) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) return;
    handed.push_back({p, st.st_uid, st.st_gid});
    if (::lchown(p.c_str(), nobody, nogroup) != 0) good = false;
  };
  for (const auto& tree : trees) {
    hand(tree);
    std::error_code ec;
    for (std::filesystem::recursive_directory_iterator it(tree, ec), end; !ec && it != end; it.increment(ec))
      hand(it->path());
  }
  // The group first: without root's user id it could not be changed any more.
  groupswitched = good && ::setegid(nogroup) == 0;
  switched = groupswitched && ::seteuid(nobody) == 0;
  good = switched;
}

ordinaryuser::~ordinaryuser() {
  // The rest of the tests need root back.
  if (switched && ::seteuid(0) != 0) std::abort();
  if (groupswitched && ::setegid(0) != 0) std::abort();
  // What the user made meanwhile stays the user's; what was handed goes back.
  for (const owned& o : handed) ::lchown(o.path.c_str(), o.uid, o.gid);
}
