// File descriptor helpers: the owning descriptor, whole writes and whole reads.
#include "core/fd.h"

#include <unistd.h>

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

bool readall(int fd, std::string& contents, std::size_t sizehint) {
  // With a hint of 100, the 101st byte lets a 100-byte file reach its end without growing; at 0 it
  // gives doubling a start.
  std::string text(sizehint + 1, '\0');
  std::size_t used = 0;
  for (;;) {
    if (used == text.size()) text.resize(text.size() * 2);
    const ssize_t n = ::read(fd, text.data() + used, text.size() - used);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    used += static_cast<std::size_t>(n);
  }
  text.resize(used);
  contents = std::move(text);
  return true;
}
