#include "NoiseSource.h"

namespace synth {

NoiseSource::NoiseSource(std::uint64_t seed)
    : state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}

double NoiseSource::uniform() {
    // splitmix64: tiny, fast and identical on every platform.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
}

double NoiseSource::white() {
    return uniform() * 2 - 1;
}

double NoiseSource::pink() {
    // Three-pole approximation of a -3 dB/octave slope.
    double w = white();
    p0_ = 0.99765 * p0_ + w * 0.0990460;
    p1_ = 0.96300 * p1_ + w * 0.2965164;
    p2_ = 0.57000 * p2_ + w * 1.0526913;
    return (p0_ + p1_ + p2_ + w * 0.1848) * 0.25;
}

double NoiseSource::brown() {
    // Leaky integration keeps the walk from drifting away from zero.
    brown_ = (brown_ + 0.02 * white()) / 1.02;
    return brown_ * 3.5;
}

}  // namespace synth
