// The free-heap figure falls by what the program holds through operator new and comes back
// to the same value once everything is released, for every form of new and delete.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/freeheap.h"

namespace {

// Keeps the compiler from dropping an allocation it can see is unused.
template <typename T>
void keep(T* p) {
  // The empty asm takes the pointer as input and claims to touch memory, so the compiler must
  // treat the block as used and keep both the new and the delete.
  asm volatile("" : : "g"(p) : "memory");
}

// The alignment rounds the 200 bytes up to a sizeof of 256, and being above the usual default for
// new, it sends plain new and delete expressions to the aligned operators.
struct alignas(64) wide {
  char bytes[200];
};

TEST(freeheap, falls_while_memory_is_held_and_returns_after_release) {
  const unsigned long start = freeheap();
  EXPECT_GT(start, 0ul);
  // Two readings with nothing allocated in between must agree, or the exact comparison at the end
  // would mean nothing.
  EXPECT_EQ(freeheap(), start);

  auto* one = new long(5);
  auto* many = new int[1000];
  auto* quiet = new (std::nothrow) char[3000];
  auto* quiet_one = new (std::nothrow) double(1.5);
  auto* aligned = new wide;
  auto* aligned_many = new wide[10];
  void* raw = ::operator new(5000);
  void* raw_aligned = ::operator new(700, std::align_val_t{128});
  void* raw_quiet_aligned = ::operator new[](900, std::align_val_t{256}, std::nothrow);
  keep(one), keep(many), keep(quiet), keep(quiet_one), keep(aligned), keep(aligned_many);
  keep(raw), keep(raw_aligned), keep(raw_quiet_aligned);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(aligned) % 64, 0u);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(raw_aligned) % 128, 0u);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(raw_quiet_aligned) % 256, 0u);

  // With a 4-byte int and an 8-byte long this is 8 + 4000 + 3000 + 8 + 2816 + 5000 + 700 + 900 =
  // 16432 bytes. The figure must fall by at least that, and by less than twice that plus 4096,
  // which leaves room for bookkeeping per block.
  const unsigned long held_bytes = sizeof(long) + 4000 + 3000 + sizeof(double) + sizeof(wide) * 11 + 5000 + 700 + 900;
  const unsigned long during = freeheap();
  EXPECT_LE(during, start - held_bytes);
  EXPECT_GT(during, start - 2 * held_bytes - 4096) << "counts more than the program holds";

  delete one;
  delete[] many;
  delete[] quiet;
  delete quiet_one;
  delete aligned;
  delete[] aligned_many;
#if __cpp_sized_deallocation
  ::operator delete(raw, 5000);
  ::operator delete(raw_aligned, 700, std::align_val_t{128});
#else
  ::operator delete(raw);
  ::operator delete(raw_aligned, std::align_val_t{128});
#endif
  ::operator delete[](raw_quiet_aligned, std::align_val_t{256}, std::nothrow);
  EXPECT_EQ(freeheap(), start);
}

TEST(freeheap, library_containers_are_counted_too) {
  const unsigned long start = freeheap();
  {
    // At 500 characters each string needs a heap block of its own, so 100 of them hold at least
    // 50000 bytes beside the vector's own array.
    std::vector<std::string> lines(100, std::string(500, 'x'));
    auto owned = std::make_unique<std::vector<int>>(2000);
    keep(lines.data());
    keep(owned.get());
    EXPECT_LE(freeheap(), start - 100 * 500 - 2000 * sizeof(int));
  }
  EXPECT_EQ(freeheap(), start);
}

}  // namespace
