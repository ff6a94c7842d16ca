#pragma once

#include <cstdint>

namespace synth {

// Seeded noise so every render of a recipe is bit-identical.
class NoiseSource {
  public:
    explicit NoiseSource(std::uint64_t seed);

    double uniform();  // [0, 1)
    double white();    // [-1, 1)
    double pink();
    double brown();

  private:
    std::uint64_t state_;
    double p0_ = 0, p1_ = 0, p2_ = 0, brown_ = 0;
};

}  // namespace synth
