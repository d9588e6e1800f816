// The free-heap figure and the global operator new/delete that feed it.
//
// Every form of operator new and delete in the program is replaced here (plain, array,
// nothrow, sized, aligned). They allocate with malloc/posix_memalign and keep a running
// count of the bytes the program holds, measured with malloc_usable_size on both sides so
// that every release subtracts exactly what its allocation added. freeheap() reports a
// base figure less that count. The base is taken on the first call: the host's available
// physical memory plus the bytes held at that moment, so the first call shows the host's
// figure, and any later call shows the same figure once everything allocated since has been
// released again.
//
// The sanitizer runtimes intercept malloc, free and malloc_usable_size, so these operators
// stay under AddressSanitizer's checks (overflows, use after free, leaks) in sanitizer
// builds.
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>

#include "core/freeheap.h"

namespace {

constinit std::atomic<std::size_t> live_bytes{0};

void* counted(void* p) {
  if (p) live_bytes.fetch_add(malloc_usable_size(p), std::memory_order_relaxed);
  return p;
}

void release(void* p) noexcept {
  if (!p) return;
  live_bytes.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
  std::free(p);
}

void* try_alloc(std::size_t size) noexcept { return counted(std::malloc(size ? size : 1)); }

void* try_alloc_aligned(std::size_t size, std::align_val_t align) noexcept {
  void* p = nullptr;
  const std::size_t a = std::max(static_cast<std::size_t>(align), sizeof(void*));
  if (posix_memalign(&p, a, size ? size : 1) != 0) return nullptr;
  return counted(p);
}

// The standard's allocation loop: ask the new-handler for room until it gives up.
template <typename Alloc>
void* alloc_or_throw(Alloc alloc) {
  for (;;) {
    if (void* p = alloc()) return p;
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

template <typename Alloc>
void* alloc_or_null(Alloc alloc) noexcept {
  try {
    return alloc_or_throw(alloc);
  } catch (...) {
    return nullptr;
  }
}

unsigned long host_available_memory() {
  const long pages = sysconf(_SC_AVPHYS_PAGES), page = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || page <= 0) return 0;
  const unsigned long max = std::numeric_limits<unsigned long>::max();
  return static_cast<unsigned long>(pages) > max / static_cast<unsigned long>(page)
             ? max
             : static_cast<unsigned long>(pages) * static_cast<unsigned long>(page);
}

}  // namespace

void* operator new(std::size_t n) { return alloc_or_throw([n] { return try_alloc(n); }); }
void* operator new[](std::size_t n) { return alloc_or_throw([n] { return try_alloc(n); }); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return alloc_or_null([n] { return try_alloc(n); }); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return alloc_or_null([n] { return try_alloc(n); }); }
void* operator new(std::size_t n, std::align_val_t a) { return alloc_or_throw([n, a] { return try_alloc_aligned(n, a); }); }
void* operator new[](std::size_t n, std::align_val_t a) { return alloc_or_throw([n, a] { return try_alloc_aligned(n, a); }); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return alloc_or_null([n, a] { return try_alloc_aligned(n, a); });
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return alloc_or_null([n, a] { return try_alloc_aligned(n, a); });
}

void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
void operator delete(void* p, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { release(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { release(p); }

unsigned long freeheap() {
  static const unsigned long base = host_available_memory() + live_bytes.load(std::memory_order_relaxed);
  const std::size_t live = live_bytes.load(std::memory_order_relaxed);
  return live >= base ? 0 : base - static_cast<unsigned long>(live);
}
