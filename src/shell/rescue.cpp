// Writing the rescue file: a free name beside the zone file first, then the temporary
// directory. Each candidate name is claimed with an exclusive create (so no existing file,
// and no symbolic link, is ever written through) and then filled through the atomic write.
#include "shell/rescue.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/fd.h"
#include "shell/zonelock.h"
#include "world/atomicwrite.h"
#include "world/zonefile.h"

namespace {

// How many numbered names beside the zone file are tried before the temporary directory.
constexpr int besidenames = 100;

enum class claim { claimed, taken, failed };

// True when path is a regular file holding exactly text; a link counts only when followed.
bool holds(const std::string& path, const std::string& text, bool followlink = false) {
  struct stat st {};
  if ((followlink ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st)) != 0 || !S_ISREG(st.st_mode)) return false;
  if (static_cast<std::size_t>(st.st_size) != text.size()) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  const std::string contents{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return contents == text;
}

// Creates path empty with the given permission bits; taken when something is there already.
claim claimname(const std::string& path, mode_t mode) {
  const ownedfd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode));
  if (!fd.valid()) return errno == EEXIST ? claim::taken : claim::failed;
  ::fchmod(fd.get(), mode);  // the creation mode went through the umask
  return claim::claimed;
}

// Fills a claimed name; a name that could not be filled is given up again.
bool fill(const std::string& path, const std::string& text) {
  if (writefile_atomic(path, text)) return true;
  ::unlink(path.c_str());
  return false;
}

// The zone file's permission bits, and reading and writing for the owner whatever they are:
// a zone made unreadable meanwhile must not make its rescue unreadable to the builder.
mode_t zonemode(const std::string& zonefile) {
  struct stat st {};
  if (::stat(zonefile.c_str(), &st) == 0) return (st.st_mode & 0666) | 0600;
  return 0600;
}

std::string besidefile(const std::string& zonefile, const std::string& text) {
  const std::string first = rescuename(zonefile);
  const mode_t mode = zonemode(zonefile);
  for (int n = 0; n < besidenames; ++n) {
    const std::string name = n == 0 ? first : first + "." + std::to_string(n);
    if (holds(name, text)) return name;
    switch (claimname(name, mode)) {
      case claim::claimed:
        return fill(name, text) ? name : std::string();
      case claim::taken:
        continue;
      case claim::failed:
        return {};
    }
  }
  return {};
}

std::string tempfile(const std::string& zonefile, const std::string& text) {
  const char* env = std::getenv("TMPDIR");
  const std::string dir = env != nullptr && *env != '\0' ? env : "/tmp";
  std::string base = std::filesystem::path(zonefile).filename().string();
  if (base.empty()) base = "zone";
  const std::string pattern = dir + "/" + base + ".rescue.XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (!ownedfd(::mkstemp(name.data())).valid()) return {};  // private to the user: mode 0600
  const std::string path(name.data());
  return fill(path, text) ? path : std::string();
}

}  // namespace

std::string rescuename(const std::string& zonefile) { return zonefile + ".rescue"; }

std::string writerescue(const std::string& zonefile, const std::string& text) {
  std::string written = besidefile(zonefile, text);
  if (written.empty()) written = tempfile(zonefile, text);
  return written;
}

std::string writerescue(twldfile& zone) { return writerescue(zone.filename, zone.savetext()); }

std::string rescuemessage(const std::string& written) {
  if (written.empty()) return "The zone as edited could not be written to a rescue file either!\n";
  return "The zone as edited was written to " + written + ".\n";
}

bool nothingtorescue(twldfile& zone, const zonelock& lock, const std::string& text) {
  if (lock.since(zone.filename, zone.readbytes()) == zonelock::change::none && !zone.changedsinceread()) return true;
  return holds(zone.filename, text, true);
}
