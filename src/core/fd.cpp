// File descriptor helpers: the owning descriptor, whole writes and whole reads.
#include "core/fd.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <utility>

ownedfd::~ownedfd() { close(); }

ownedfd::ownedfd(ownedfd&& other) noexcept : fd(std::exchange(other.fd, -1)) {}

ownedfd& ownedfd::operator=(ownedfd&& other) noexcept {
  // Moving onto itself would close the descriptor it should keep.
  if (this != &other) {
    close();
    fd = std::exchange(other.fd, -1);
  }
  return *this;
}

bool ownedfd::close() {
  if (fd < 0) return true;
  // The member becomes -1 before the call, so even a failed close is not repeated on a number
  // since reused.
  return ::close(std::exchange(fd, -1)) == 0;
}

bool writeall(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    // A short write leaves the rest for the next round.
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The storage is taken at the size expected and filled only by what is read: a string made
// at its size first would be zero-filled, every page touched once for the zeros and again
// for the bytes. Reads go through a small buffer that stays in the cache.
bool readall(int fd, std::string& contents, std::size_t sizehint) {
  std::string text;
  text.reserve(sizehint + 1);
  std::array<char, 65536> piece;
  for (;;) {
    const ssize_t n = ::read(fd, piece.data(), piece.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    text.append(piece.data(), static_cast<std::size_t>(n));
  }
  contents = std::move(text);
  return true;
}
