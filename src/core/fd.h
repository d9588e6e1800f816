// Small helpers for file descriptors: one that closes itself, and writing or reading a whole
// text through one, going on after interrupted calls.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Owns a file descriptor (or none, -1) and closes it when it goes.
class ownedfd {
 public:
  ownedfd() = default;
  explicit ownedfd(int fd) : fd(fd) {}
  ~ownedfd();
  ownedfd(ownedfd&& other) noexcept;
  ownedfd& operator=(ownedfd&& other) noexcept;
  ownedfd(const ownedfd&) = delete;
  ownedfd& operator=(const ownedfd&) = delete;

  int get() const { return fd; }
  bool valid() const { return fd >= 0; }
  // Closes it now; false when close reports an error (a write may have been lost then).
  bool close();

 private:
  int fd = -1;
};

// Writes all of data; false when a write fails or takes nothing (a terminal that hung up).
bool writeall(int fd, std::string_view data);
// Reads to the end into contents, into storage of sizehint bytes taken at once and never
// zero-filled first (and on past it, should there be more); false when a read fails,
// contents then untouched.
bool readall(int fd, std::string& contents, std::size_t sizehint = 0);
