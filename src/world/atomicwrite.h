// Writing a whole file so that it is either replaced completely or left as it was: the data
// goes to a temporary file in the same directory, is flushed to the disk, and is renamed
// over the file. The data may be given at once or piece by piece.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// How writefile_atomic treats the file it replaces.
struct writeoptions {
  // Flush the data to the disk before the rename. Off for copies that can be made again,
  // such as the backup: the disk is only asked to start writing them; flush them later with
  // syncfile.
  bool sync = true;
  // A symbolic link at the path is followed and its target replaced. Otherwise a link there
  // is refused: nothing is written through it and it stays as it was.
  bool followlink = false;
  // The permission bits of the new file. Without, an existing file keeps its own (and, where
  // allowed, its owner) and a new one gets 0666 less the umask.
  std::optional<mode_t> mode;
};

// What a write came to: done, or why not (the system's error number, or a symbolic link
// where none is followed).
class writeresult {
 public:
  static writeresult done() { return writeresult(0, false); }
  static writeresult failed(int error) { return writeresult(error, false); }
  static writeresult link() { return writeresult(0, true); }

  explicit operator bool() const { return error == 0 && !islink; }
  // The log line that says why, naming the file as name: "30.bak: No space left on device",
  // "30.bak is a symbolic link". Empty when the write was done.
  std::string reason(const std::string& name) const;

 private:
  writeresult(int error, bool islink) : error(error), islink(islink) {}
  int error;
  bool islink;
};

// A file being replaced: written piece by piece into a temporary file beside it, which commit
// renames over it. Until then, and whenever a step fails, the file at path is unchanged; a
// temporary file not committed goes with the object.
class atomicfile {
 public:
  atomicfile(const std::string& path, const writeoptions& options = {});
  ~atomicfile();
  atomicfile(const atomicfile&) = delete;
  atomicfile& operator=(const atomicfile&) = delete;

  // False once a step has failed; result() says why.
  bool good() const { return fd >= 0; }
  bool write(std::string_view bytes);
  writeresult commit();
  writeresult result() const { return outcome; }

 private:
  bool fail();

  writeoptions options;
  std::string target, dir, tmpname;
  int fd = -1;
  writeresult outcome = writeresult::done();
};

// Done when path now holds exactly data: an atomicfile written at once.
writeresult writefile_atomic(const std::string& path, const std::string& data, const writeoptions& options = {});
// Flushes a file that is already written to the disk; false when it cannot. A symbolic link
// is not followed.
bool syncfile(const std::string& path);

// The steps of writefile_atomic, for making one of them fail in tests.
enum class writestep { create, write, sync, close, rename };
// While a hook is set, each step asks it first; true makes that step fail as the system
// call would, with EIO. Returns the old hook.
std::function<bool(writestep)> set_write_fault(std::function<bool(writestep)> hook);
