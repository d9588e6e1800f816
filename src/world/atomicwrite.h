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
  // "30.bak is a symbolic link", "30.wld (a link to /zones/30.wld): No such file or
  // directory", "30.wld: cannot make a file in /zones: Permission denied" (the directory
  // refused the temporary file). Empty when the write was done.
  std::string reason(const std::string& name) const;
  // Done, but the directory the new file was renamed in could not be flushed to the disk:
  // the new file may be lost if the system stops now. The line that says why ("/zones:
  // Input/output error"), empty when it was flushed (or not asked to be).
  std::string unflushed() const;

  // The write went to target, where the link named leads.
  writeresult& through(std::string target);
  // The failure is the directory's: it would not take a new file.
  writeresult& refusedby(std::string directory);
  // The directory could not be flushed after the rename (error).
  writeresult& notflushed(std::string directory, int error);

 private:
  writeresult(int error, bool islink) : error(error), islink(islink) {}
  int error;
  bool islink;
  std::string target;      // a link's target written, where it differs from the name
  std::string directory;   // the directory that refused, or that was not flushed
  int flusherror = 0;      // why the directory was not flushed after the rename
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
  // The outcome of a step that failed with error (making: the temporary file's creation).
  void failed(int error, bool making = false);

  writeoptions options;
  std::string named;  // the path given
  std::string target, dir, tmpname;
  int fd = -1;
  writeresult outcome = writeresult::done();
};

// The file a write to path that follows links replaces: where path is a symbolic link, the
// path it leads to (made absolute), else path itself.
std::string writtenpath(const std::string& path);
// Done when path now holds exactly data: an atomicfile written at once.
writeresult writefile_atomic(const std::string& path, const std::string& data, const writeoptions& options = {});
// Flushes a file that is already written to the disk; false when it cannot. A symbolic link
// is not followed.
bool syncfile(const std::string& path);

// The steps of writefile_atomic, for making one of them fail in tests: dirsync is the flush
// of the directory after the rename.
enum class writestep { create, write, sync, close, rename, dirsync };
// While a hook is set, each step asks it first; true makes that step fail as the system
// call would, with EIO. Returns the old hook.
std::function<bool(writestep)> set_write_fault(std::function<bool(writestep)> hook);
