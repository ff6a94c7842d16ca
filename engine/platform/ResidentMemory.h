#pragma once

#include <cstdint>

namespace eng {

// The process's resident memory as the kernel counts it (/proc/self/statm), for soaks and
// benchmarks, never for game logic; 0 where it cannot be read.
class ResidentMemory {
  public:
    static uint64_t bytes();
    // The most it has been since the process started (the kernel's high-water mark, as
    // /usr/bin/time reports it); 0 where it cannot be read.
    static uint64_t peakBytes();
};

}  // namespace eng
