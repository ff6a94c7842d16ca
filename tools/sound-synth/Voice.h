#pragma once

#include <cstdint>
#include <vector>

#include "LayerSpec.h"

namespace synth {

// Renders one concrete layer (no repeats) into mono samples of its own length.
class Voice {
  public:
    Voice(const LayerSpec& spec, int rate, std::uint64_t seed);
    std::vector<float> render() const;

    // Envelope level at time t (seconds from the layer's start).
    double envelope(double t) const;

  private:
    double frequencyAt(double t) const;
    double cutoffAt(double t) const;

    LayerSpec spec_;
    int rate_;
    std::uint64_t seed_;
};

}  // namespace synth
