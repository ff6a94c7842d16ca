#pragma once

#include <cstdint>

namespace eng {

// The process's resident memory as the kernel counts it (/proc/self/statm), for soaks and
// benchmarks, never for game logic; 0 where it cannot be read.
class ResidentMemory {
  public:
    static uint64_t bytes();
};

}  // namespace eng
