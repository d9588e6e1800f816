// Filling the message log with warnings, for tests of what happens when it is full.
#pragma once

#include <cstddef>
#include <string>

#include "core/log.h"

// Warnings adding up to exactly n characters, in lines of at most 60.
inline void logfill(std::size_t n) {
  while (n > 0) {
    const std::size_t len = n < 60 ? n : 60;
    quelmarlog(1, std::string(len - 1, 'w') + "\n");
    n -= len;
  }
}
