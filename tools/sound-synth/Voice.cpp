/*
 * Renders one layer to mono samples. For each sample it takes the swept frequency, produces the
 * waveform or noise from a running phase, filters it and applies the envelope and gain. Frequency,
 * cutoff and envelope are pure functions of time, while the phases, the filter and the noise
 * generator are local to a render call, so rendering leaves the voice unchanged.
 */
#include "Voice.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Biquad.h"
#include "NoiseSource.h"

namespace synth {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr int kFilterUpdate = 16;  // samples between coefficient updates of a sweeping filter

// Band-limited step correction that keeps square and saw from aliasing harshly.
double polyBlep(double phase, double dt) {
    // The correction spans one sample on either side of the jump at the phase wrap. For a saw, the
    // value just before the wrap (1) and just after it (-1) both become 0.
    if (phase < dt) {
        double x = phase / dt;
        return x + x - x * x - 1;
    }
    if (phase > 1 - dt) {
        double x = (phase - 1) / dt;
        return x * x + x + x + 1;
    }
    return 0;
}

double sweepValue(double from, double to, double t, double time, Glide glide) {
    // A target of 0 means no sweep. Otherwise the value reaches the target after time and stays
    // there. Halfway from 440 to 220, the exponential glide is at 311 and the linear one at 330; a
    // start at or below zero has no usable ratio and falls back to linear.
    if (to <= 0 || time <= 0) return from;
    double k = std::min(t / time, 1.0);
    if (glide == Glide::Linear || from <= 0) return from + (to - from) * k;
    return from * std::pow(to / from, k);
}

}  // namespace

Voice::Voice(const LayerSpec& spec, int rate, std::uint64_t seed)
    : spec_(spec), rate_(rate), seed_(seed) {}

// Without a sweep time, the glide takes the whole layer. Vibrato is applied in semitones, so a
// depth of 1 swings by a factor of 2^(1/12) either way.
double Voice::frequencyAt(double t) const {
    double time = spec_.sweep > 0 ? spec_.sweep : spec_.len;
    double f = sweepValue(spec_.freq, spec_.to, t, time, spec_.glide);
    if (spec_.vibDepth != 0)
        f *= std::pow(2.0, spec_.vibDepth / 12 * std::sin(kTwoPi * spec_.vibRate * t));
    return f;
}

double Voice::cutoffAt(double t) const {
    double time = spec_.cutSweep > 0 ? spec_.cutSweep : spec_.len;
    return sweepValue(spec_.cut, spec_.cutTo, t, time, Glide::Exponential);
}

double Voice::envelope(double t) const {
    const LayerSpec& s = spec_;
    if (t < 0 || t >= s.len) return 0;
    double e;
    if (t < s.attack) {
        e = t / s.attack;
    } else if (t < s.attack + s.decayTime) {
        e = 1 - (1 - s.sustain) * (t - s.attack) / s.decayTime;
    } else {
        // Sustain counts only with a decay time; without one, the level stays at 1 after the
        // attack.
        e = s.decayTime > 0 ? s.sustain : 1;
    }
    if (s.expDecay > 0 && t > s.attack) e *= std::exp(-(t - s.attack) / s.expDecay);
    double left = s.len - t;
    // The release lies inside len and scales whatever level the earlier stages left, so it ends at
    // zero even when it overlaps the attack.
    if (s.release > 0 && left < s.release) e *= left / s.release;
    // Tremolo only lowers the level: a depth of 0.5 swings between 1 and 0.5, starting at 1.
    if (s.tremDepth > 0) e *= 1 - s.tremDepth * 0.5 * (1 - std::cos(kTwoPi * s.tremRate * t));
    return e;
}

std::vector<float> Voice::render() const {
    const LayerSpec& s = spec_;
    auto count = static_cast<std::size_t>(std::max(0.0, s.len) * rate_);
    std::vector<float> out(count);
    NoiseSource noise(seed_);
    Biquad filter;
    bool sweepingCut = s.cutTo > 0;
    filter.set(s.filter, s.cut, s.q, rate_);
    double phase = 0, modPhase = 0;
    double dustChance = s.density / rate_;
    double pop = 0, popFall = 0;  // crackle: the ringing pop and its fall per sample
    for (std::size_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / rate_;
        double f = frequencyAt(t);
        // Cycles per sample, capped at half the sample rate.
        double dt = std::clamp(f / rate_, 0.0, 0.5);
        double x = 0;
        switch (s.wave) {
            case Wave::Sine: {
                double pm = 0;
                if (s.fmIndex > 0) {
                    // The modulation index can fade on its own, so a tone may start bright and
                    // settle into a plain sine.
                    double index = s.fmDecay > 0 ? s.fmIndex * std::exp(-t / s.fmDecay) : s.fmIndex;
                    pm = index * std::sin(kTwoPi * modPhase);
                    modPhase += dt * s.fmRatio;
                    modPhase -= std::floor(modPhase);
                }
                x = std::sin(kTwoPi * phase + pm);
                break;
            }
            case Wave::Square: {
                x = phase < s.duty ? 1 : -1;
                x += polyBlep(phase, dt);
                // Shifts the phase so that the falling edge at duty lies at 0, where polyBlep
                // expects a jump. With duty 0.25, phase 0.2 becomes 0.95, just before the edge.
                double shifted = phase - s.duty + (phase < s.duty ? 1 : 0);
                x -= polyBlep(shifted, dt);
                break;
            }
            case Wave::Saw:
                x = 2 * phase - 1 - polyBlep(phase, dt);
                break;
            case Wave::Triangle:
                x = 1 - 4 * std::abs(phase - 0.5);
                break;
            case Wave::White:
                x = noise.white();
                break;
            case Wave::Pink:
                x = noise.pink();
                break;
            case Wave::Brown:
                x = noise.brown();
                break;
            case Wave::Dust:
                // density is the mean number of clicks per second, spread over the samples as a
                // chance for each one.
                x = noise.uniform() < dustChance
                        ? (noise.uniform() < 0.5 ? -1 : 1) * (0.4 + 0.6 * noise.uniform())
                        : 0;
                break;
            case Wave::Crackle:
                // Each pop is a burst of noise of its own strength that dies in 0.5 to 4 ms.
                if (noise.uniform() < dustChance) {
                    double strength = 0.25 + 0.75 * noise.uniform();
                    // Squaring makes weak pops more common than strong ones, and the maximum keeps
                    // a new weak pop from cutting down a louder one still ringing.
                    pop = std::max(pop, strength * strength);
                    popFall = std::exp(-1 / ((0.0005 + 0.0035 * noise.uniform()) * rate_));
                }
                x = pop * noise.white();
                pop *= popFall;
                break;
        }
        phase += dt;
        // polyBlep and the duty test need a phase from 0 up to, but not including, 1.
        phase -= std::floor(phase);
        if (sweepingCut && i % kFilterUpdate == 0) filter.set(s.filter, cutoffAt(t), s.q, rate_);
        // The envelope comes after the filter, so the filter's ringing fades with the layer too.
        out[i] = static_cast<float>(filter.process(x) * envelope(t) * s.gain);
    }
    return out;
}

}  // namespace synth
