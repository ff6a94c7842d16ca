/*
 * Computes the coefficients for the chosen filter and runs samples through it one at a time.
 * Setting new coefficients leaves the sample history alone, so a cutoff can be moved while sound
 * is running.
 */
#include "Biquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace synth {

void Biquad::set(FilterKind kind, double freq, double q, double rate) {
    kind_ = kind;
    if (kind == FilterKind::None) return;
    // Keeps the frequency below half the sample rate: at 44100 Hz a cutoff of 30000 becomes 19845.
    double f = std::clamp(freq, 10.0, rate * 0.45);
    double w = 2 * std::numbers::pi * f / rate;
    double cw = std::cos(w), alpha = std::sin(w) / (2 * std::max(q, 0.05));
    double a0 = 1 + alpha;
    double b0 = 0, b1 = 0, b2 = 0;
    switch (kind) {
        case FilterKind::LowPass:
            b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2;
            break;
        case FilterKind::HighPass:
            b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2;
            break;
        case FilterKind::BandPass:
            b0 = alpha, b1 = 0, b2 = -alpha;
            break;
        case FilterKind::None:
            break;
    }
    b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0;
    a1_ = -2 * cw / a0, a2_ = (1 - alpha) / a0;
}

double Biquad::process(double x) {
    if (kind_ == FilterKind::None) return x;
    double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older values must be shifted before the newer ones are overwritten.
    x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
    return y;
}

}  // namespace synth
