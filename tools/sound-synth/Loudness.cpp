/*
 * Measures a sound by filtering each channel, adding the squared outputs per frame and sliding a
 * window over that power. The running sum makes the cost independent of the window length. Peak
 * level is a separate, unweighted reading of the samples.
 */
#include "Loudness.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace synth {
namespace {

// Direct-form biquad with explicit coefficients (the two stages of the K-weighting).
struct Stage {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double process(double x) {
        double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

Stage highShelf(double rate, double freq, double gainDb, double q) {
    // Dividing by 40 gives the square root of the amplitude gain, which these formulas expect: 4
    // dB gives 1.259, and its square is 1.585.
    double a = std::pow(10.0, gainDb / 40), w = 2 * std::numbers::pi * freq / rate;
    double cw = std::cos(w), alpha = std::sin(w) / (2 * q), sa = 2 * std::sqrt(a) * alpha;
    double a0 = (a + 1) - (a - 1) * cw + sa;
    return {a * ((a + 1) + (a - 1) * cw + sa) / a0, -2 * a * ((a - 1) + (a + 1) * cw) / a0,
            a * ((a + 1) + (a - 1) * cw - sa) / a0, 2 * ((a - 1) - (a + 1) * cw) / a0,
            ((a + 1) - (a - 1) * cw - sa) / a0};
}

Stage highPass(double rate, double freq, double q) {
    double w = 2 * std::numbers::pi * freq / rate;
    double cw = std::cos(w), alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
    return {(1 + cw) / 2 / a0, -(1 + cw) / a0, (1 + cw) / 2 / a0, -2 * cw / a0, (1 - alpha) / a0};
}

}  // namespace

double Loudness::measure(const Audio& audio) {
    const std::size_t frames = audio.frames();
    if (frames == 0 || audio.channels <= 0) return kSilence;
    // Per frame, the K-weighted power summed over channels.
    std::vector<double> power(frames, 0.0);
    for (int c = 0; c < audio.channels; ++c) {
        // Fresh stages for each channel keep one channel's history out of the next.
        Stage shelf = highShelf(audio.rate, 1500, 4, 1 / std::numbers::sqrt2);
        Stage rumble = highPass(audio.rate, 38, 0.5);
        for (std::size_t f = 0; f < frames; ++f) {
            double y = rumble.process(shelf.process(audio.samples[f * audio.channels + c]));
            power[f] += y * y;
        }
    }
    const double seconds = static_cast<double>(frames) / audio.rate;
    // A sound of 2 s gets a window of 0.4 s and one of 0.2 s its own length. One of 0.05 s is
    // still divided by 0.1 s of frames, which reads 3 dB lower.
    const auto window =
        static_cast<std::size_t>(std::clamp(seconds, kShortest, kWindow) * audio.rate);
    const std::size_t full = std::min(window, frames);
    double sum = 0, loudest = 0;
    for (std::size_t f = 0; f < frames; ++f) {
        sum += power[f];
        if (f >= window) sum -= power[f - window];
        // Partly filled windows at the start are skipped, except that a sound shorter than the
        // window counts once complete.
        if (f + 1 >= full) loudest = std::max(loudest, sum / static_cast<double>(window));
    }
    return loudest > 0 ? std::max(kSilence, 10 * std::log10(loudest)) : kSilence;
}

double Loudness::peakDb(const Audio& audio) {
    float peak = 0;
    for (float s : audio.samples) peak = std::max(peak, std::abs(s));
    // The logarithm of zero is avoided for silent or empty audio. A peak of 0.5 gives about -6 dB.
    return peak > 0 ? 20 * std::log10(peak) : kSilence;
}

}  // namespace synth
