// Replacing a file through a temporary file in its directory, flushed and renamed over it.
#include "world/atomicwrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

#include "core/fd.h"

namespace {

std::function<bool(writestep)>& faulthook() {
  static std::function<bool(writestep)> hook;
  return hook;
}

bool faulty(writestep step) {
  if (faulthook() && faulthook()(step)) {
    errno = EIO;
    return true;
  }
  return false;
}

// The file a write to path ends up in: a symbolic link's target, followed link by link so
// that a target not there (deleted) is found too, and written anew there rather than put in
// the link's place.
std::string resolvetarget(const std::string& path) {
  std::filesystem::path p = path;
  std::error_code ec;
  for (int hops = 0; hops < 40 && std::filesystem::is_symlink(p, ec); ++hops) {  // 40: the system's own limit
    const std::filesystem::path next = std::filesystem::read_symlink(p, ec);
    if (ec) break;
    p = next.is_absolute() ? next : p.parent_path() / next;
  }
  if (p == std::filesystem::path(path)) return path;
  const std::filesystem::path target = std::filesystem::weakly_canonical(p, ec);
  return ec ? p.lexically_normal().string() : target.string();
}

mode_t creationmode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// 0 when the directory is flushed to the disk, else why not.
int syncdirectory(const std::string& dir) {
  if (faulty(writestep::dirsync)) return errno;
  const ownedfd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.valid()) return errno;
  // A file system that cannot flush a directory (EINVAL) keeps no more for it to flush.
  if (::fsync(fd.get()) != 0 && errno != EINVAL) return errno;
  return 0;
}

// The directory as the log names it: absolute, without "." parts.
std::string shown(const std::string& dir) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(dir, ec);
  if (ec) return dir;
  p = p.lexically_normal();
  std::string out = p.string();
  if (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

}  // namespace

std::string writtenpath(const std::string& path) { return resolvetarget(path); }

std::function<bool(writestep)> set_write_fault(std::function<bool(writestep)> hook) {
  return std::exchange(faulthook(), std::move(hook));
}

std::string writeresult::reason(const std::string& name) const {
  if (islink) return name + " is a symbolic link";
  if (error == 0) return {};
  const std::string file = target.empty() ? name : name + " (a link to " + target + ")";
  if (!directory.empty()) return file + ": cannot make a file in " + directory + ": " + std::strerror(error);
  return file + ": " + std::strerror(error);
}

std::string writeresult::unflushed() const {
  if (flusherror == 0) return {};
  return directory + ": " + std::strerror(flusherror);
}

writeresult& writeresult::through(std::string linktarget) {
  target = std::move(linktarget);
  return *this;
}

writeresult& writeresult::refusedby(std::string dir) {
  directory = std::move(dir);
  return *this;
}

writeresult& writeresult::notflushed(std::string dir, int why) {
  directory = std::move(dir);
  flusherror = why;
  return *this;
}

bool syncfile(const std::string& path) {
  const ownedfd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  return fd.valid() && ::fsync(fd.get()) == 0;
}

atomicfile::atomicfile(const std::string& path, const writeoptions& given) : options(given), named(path), target(path) {
  // What is there now: followed to a link's target, or taken as it is (a link refused).
  struct stat st {};
  bool exists = false;
  if (options.followlink) {
    target = resolvetarget(path);
    exists = ::stat(target.c_str(), &st) == 0;
  } else if (::lstat(path.c_str(), &st) == 0) {
    if (S_ISLNK(st.st_mode)) {
      outcome = writeresult::link();
      return;
    }
    exists = true;
  }
  // A link put there after this look is replaced by the rename, never written through. A
  // directory there could not be replaced: that fails now, before anything is written.
  if (exists && S_ISDIR(st.st_mode)) {
    failed(EISDIR);
    return;
  }

  std::filesystem::path p(target);
  dir = p.parent_path().string();
  if (dir.empty()) dir = ".";
  std::string name = dir + "/." + p.filename().string() + ".XXXXXX";
  std::vector<char> tmpl(name.begin(), name.end());
  tmpl.push_back('\0');

  if (faulty(writestep::create)) {
    failed(errno, true);
    return;
  }
  fd = ::mkostemp(tmpl.data(), O_CLOEXEC);  // created anew: O_EXCL, never through a link
  if (fd < 0) {
    failed(errno, true);
    return;
  }
  tmpname = tmpl.data();

  if (options.mode) {
    if (::fchmod(fd, *options.mode & 07777) != 0) fail();
  } else if (exists) {
    // Owner first: a change of owner may clear the set-id bits the mode then restores.
    // Not being allowed to give the file away is no failure; it stays ours.
    if (::fchown(fd, st.st_uid, st.st_gid) != 0) errno = 0;
    if (::fchmod(fd, st.st_mode & 07777) != 0) fail();
  } else if (::fchmod(fd, creationmode()) != 0) {
    fail();
  }
}

atomicfile::~atomicfile() {
  if (fd >= 0 || !tmpname.empty()) fail();
}

// The temporary file goes again on every failure (closed first where it is still open); the
// failing call's error is what is told.
void atomicfile::failed(int error, bool making) {
  outcome = writeresult::failed(error);
  if (target != named) outcome.through(target);
  // A directory that takes no new file is what the builder must be told of, not the file.
  if (making && (error == EACCES || error == EPERM || error == EROFS)) outcome.refusedby(shown(dir));
}

bool atomicfile::fail() {
  if (outcome) failed(errno != 0 ? errno : EIO);
  if (fd >= 0) ::close(fd);
  fd = -1;
  if (!tmpname.empty()) ::unlink(tmpname.c_str());
  tmpname.clear();
  return false;
}

bool atomicfile::write(std::string_view bytes) {
  if (fd < 0) return false;
  errno = 0;
  if ((!bytes.empty() && faulty(writestep::write)) || !writeall(fd, bytes)) return fail();
  return true;
}

writeresult atomicfile::commit() {
  if (fd < 0) return outcome;
  errno = 0;
  if (options.sync && (faulty(writestep::sync) || ::fsync(fd) != 0)) {
    fail();
    return outcome;
  }
  // Not flushed now: the disk starts on it at once, so that a flush later has less to wait for.
  if (!options.sync) ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
  if (faulty(writestep::close)) {
    fail();
    return outcome;
  }
  const int closing = fd;
  fd = -1;
  if (::close(closing) != 0 || faulty(writestep::rename) || std::rename(tmpname.c_str(), target.c_str()) != 0) {
    fail();
    return outcome;
  }
  tmpname.clear();
  if (options.sync)
    if (const int error = syncdirectory(dir); error != 0) outcome.notflushed(shown(dir), error);
  return outcome;
}

writeresult writefile_atomic(const std::string& path, const std::string& data, const writeoptions& options) {
  atomicfile file(path, options);
  file.write(data);
  return file.commit();
}
