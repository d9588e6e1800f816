// A large file's bytes go into an anonymous mapping of their own rather than the heap's: the
// whole 2 MB pieces of it are asked for as huge pages, so reading 6 MB takes four page faults
// instead of 1,500 (each fault clears and maps its page: about 2 ms of 2.3 for the read of a
// 6 MB zone on a 4 KB page, 0.3 ms in all on huge pages). The file itself is never mapped:
// the bytes are a copy, kept as read whatever another program then does to the file.
#include "core/filebytes.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

#include "core/fd.h"

namespace {

constexpr std::size_t hugepage = std::size_t{2} << 20;
constexpr std::size_t smallpage = 4096;

std::size_t roundup(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

// A mapping of at least size bytes starting on a huge page's boundary, its whole huge pages
// asked for as such (the tail on small pages, so that it takes no more memory than the heap
// would); nullptr where the system gives none.
char* mapstorage(std::size_t size, std::size_t& mappedlength) {
  mappedlength = roundup(size, smallpage);
  const std::size_t asked = mappedlength + hugepage;
  void* raw = ::mmap(nullptr, asked, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  char* const base = static_cast<char*>(raw);
  char* const start = reinterpret_cast<char*>(roundup(reinterpret_cast<std::uintptr_t>(base), hugepage));
  if (start > base) ::munmap(base, static_cast<std::size_t>(start - base));
  char* const end = base + asked;
  if (end > start + mappedlength) ::munmap(start + mappedlength, static_cast<std::size_t>(end - (start + mappedlength)));
  // Only a hint: without huge pages the mapping is plain memory.
  if (const std::size_t whole = mappedlength / hugepage * hugepage; whole > 0) ::madvise(start, whole, MADV_HUGEPAGE);
  return start;
}

}  // namespace

filebytes::~filebytes() { release(); }

void filebytes::release() {
  if (mapped) ::munmap(mapped, mappedlength);
  mapped = nullptr;
  length = mappedlength = 0;
}

filebytes::filebytes(filebytes&& other) noexcept
    : held(std::move(other.held)),
      mapped(std::exchange(other.mapped, nullptr)),
      length(std::exchange(other.length, 0)),
      mappedlength(std::exchange(other.mappedlength, 0)) {
  other.held.clear();
}

filebytes& filebytes::operator=(filebytes&& other) noexcept {
  if (this != &other) {
    release();
    held = std::move(other.held);
    other.held.clear();
    mapped = std::exchange(other.mapped, nullptr);
    length = std::exchange(other.length, 0);
    mappedlength = std::exchange(other.mappedlength, 0);
  }
  return *this;
}

// A copy is a text of the heap's: copies are of zones kept closed, never the large reads.
filebytes::filebytes(const filebytes& other) : held(other.view()) {}

filebytes& filebytes::operator=(const filebytes& other) {
  if (this != &other) *this = filebytes(other);
  return *this;
}

bool filebytes::read(int fd, std::size_t sizehint) {
  if (sizehint < hugepage) {
    std::string text;
    if (!readall(fd, text, sizehint)) return false;
    release();
    held = std::move(text);
    return true;
  }
  std::size_t capacity = 0, got = 0;
  char* storage = mapstorage(sizehint + 1, capacity);
  if (!storage) throw std::bad_alloc();
  for (;;) {
    if (got == capacity) {
      // The file grew while it was read: on into storage twice the size.
      std::size_t larger = 0;
      char* more = mapstorage(capacity * 2, larger);
      if (!more) {
        ::munmap(storage, capacity);
        throw std::bad_alloc();
      }
      std::memcpy(more, storage, got);
      ::munmap(storage, capacity);
      storage = more;
      capacity = larger;
    }
    const ssize_t n = ::read(fd, storage + got, capacity - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::munmap(storage, capacity);
      errno = error;
      return false;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  release();
  held.clear();
  mapped = storage;
  length = got;
  mappedlength = capacity;
  return true;
}
