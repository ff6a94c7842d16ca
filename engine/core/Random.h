#pragma once

#include <cstdint>

namespace eng {

// The one random source of the process: every random choice reads it, so a seed replays a run.
class Random {
public:
    static Random& shared();

    void seed(uint64_t seed);
    // Uniform in [0, 1).
    double next();
    // Uniform integer in [0, n) for n > 0.
    int nextInt(int n);

private:
    uint64_t _state = 0x9E3779B97F4A7C15ull;
};

}  // namespace eng
