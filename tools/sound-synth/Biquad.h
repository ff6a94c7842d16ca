#pragma once

#include "LayerSpec.h"

namespace synth {

// Second-order filter after the usual cookbook formulas; band-pass has 0 dB peak gain.
class Biquad {
  public:
    void set(FilterKind kind, double freq, double q, double rate);
    double process(double x);

  private:
    FilterKind kind_ = FilterKind::None;
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

}  // namespace synth
