#include "engine/core/Random.h"

namespace eng {

Random& Random::shared() {
    static Random instance;
    return instance;
}

void Random::seed(uint64_t seed) {
    _state = seed;
}

// splitmix64: one add and three mixes per draw, and any seed (even 0) gives a good stream.
double Random::next() {
    uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<double>(z >> 11) * 0x1.0p-53;
}

int Random::nextInt(int n) {
    if (n <= 0) return 0;
    int v = static_cast<int>(next() * n);
    return v < n ? v : n - 1;
}

}  // namespace eng
