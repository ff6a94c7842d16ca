/*
 * Renders a Recipe into interleaved samples. Repeats and notes are first resolved into plain
 * layers timed in seconds; a Voice then renders each layer in mono, and it is panned into one
 * shared buffer. Echo, loop wrap or end fade, and levelling follow in that order, because the wrap
 * has to fold in the echo's tail and the loudness has to be measured on the finished sound. The
 * recipe's seed feeds both the jitter and the voices.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "Loudness.h"
#include "NoiseSource.h"
#include "Voice.h"

namespace synth {
namespace {

constexpr double kEndFade = 0.005;
constexpr double kLongest = 600;

// Draws from the caller's rng only when the layer has jitter. The generator is shared, so adding
// or moving a jittered layer changes the variation of the ones after it.
void expandRepeats(const LayerSpec& layer, NoiseSource& rng, std::vector<LayerSpec>& out) {
    for (int k = 0; k < std::max(1, layer.repeat); ++k) {
        LayerSpec one = layer;
        one.repeat = 1;
        one.start += k * layer.every;
        if (layer.jitter > 0) {
            // With jitter 0.2, a draw of 1 lowers the gain by a tenth and raises the pitch by
            // 2^0.1, about 7 %. Both ends of a sweep get the same factor, which keeps its interval
            // and leaves an end of 0 at 0.
            one.gain *= 1 - layer.jitter * 0.5 * rng.uniform();
            double pitch = std::pow(2.0, layer.jitter * (rng.uniform() - 0.5));
            one.freq *= pitch;
            one.to *= pitch;
            double tone = std::pow(2.0, layer.jitter * (rng.uniform() - 0.5));
            one.cut *= tone;
            one.cutTo *= tone;
        }
        out.push_back(one);
    }
}

double beatSeconds(const Recipe& r) {
    return 60.0 / r.tempo;
}

// Takes the latest end over the notes, not the end of the last entry, since instruments are
// sequenced side by side.
double sequenceSeconds(const Recipe& r) {
    double beats = 0;
    for (const NoteEvent& n : r.notes) beats = std::max(beats, n.beat + n.beats);
    return beats * beatSeconds(r);
}

void applyEcho(const EchoSpec& echo, Audio& audio) {
    if (echo.delay <= 0) return;
    // Whole frames times channels, so each channel is fed back into itself and never into the
    // other.
    const auto d = static_cast<std::size_t>(echo.delay * audio.rate) * audio.channels;
    if (d == 0 || d >= audio.samples.size()) return;
    std::vector<float> wet(audio.samples.size());
    // wet reads its own earlier output, which creates the repeats: the first arrives after d
    // samples at full level, the next after 2d scaled by feedback.
    for (std::size_t i = d; i < wet.size(); ++i)
        wet[i] = static_cast<float>(audio.samples[i - d] + echo.feedback * wet[i - d]);
    for (std::size_t i = 0; i < wet.size(); ++i)
        audio.samples[i] += static_cast<float>(echo.mix * wet[i]);
}

double echoTail(const EchoSpec& echo) {
    if (echo.delay <= 0) return 0;
    // Time until the repeats have fallen to a thousandth, or -60 dB. A delay of 0.25 s with
    // feedback 0.5 gives about 2.7 s. The clamp keeps the logarithm finite and away from zero,
    // where the tail would grow without bound.
    double fb = std::clamp(echo.feedback, 0.01, 0.95);
    return echo.delay * (1 + std::log(0.001) / std::log(fb));
}

// Above half the ceiling the peaks bend softly towards the ceiling and never reach it.
float softClip(float x, double ceiling) {
    // With a ceiling of 1, 0.4 passes unchanged and 1.0 becomes about 0.88. The curve leaves the
    // knee with slope 1, so there is no kink.
    const double knee = ceiling / 2, a = std::abs(x);
    if (a <= knee) return x;
    const double bent = knee + (ceiling - knee) * std::tanh((a - knee) / (ceiling - knee));
    return static_cast<float>(std::copysign(bent, x));
}

// Works on a copy, so levelTo can try many gains on the same source.
Audio driven(const Audio& audio, double gainDb, double ceiling) {
    Audio out = audio;
    const double scale = std::pow(10.0, gainDb / 20);
    for (float& s : out.samples) s = softClip(static_cast<float>(s * scale), ceiling);
    return out;
}

// Loudness to the kind's target. A sound whose peaks would pass the ceiling there (a knife tock,
// a crunch: sharp transients over little body) has them rounded off by up to kMostDrive; only
// beyond that does it play quieter than its kind.
void levelTo(const Recipe& recipe, Audio& audio) {
    constexpr double kMostDrive = 12;
    const double loudness = Loudness::measure(audio);
    if (loudness <= Loudness::kSilence) return;
    // wanted is the gain in dB that reaches the target, clean the gain that brings the highest
    // peak exactly to the ceiling. If wanted is the smaller, plain scaling is enough.
    const double wanted = recipe.targetDb() - loudness;
    const double clean = recipe.peakDb - Loudness::peakDb(audio);
    if (wanted <= clean) {
        const auto scale = static_cast<float>(std::pow(10.0, wanted / 20));
        for (float& s : audio.samples) s *= scale;
        return;
    }
    // Loudness grows with the drive: halve the interval until the target is met.
    const double ceiling = std::pow(10.0, recipe.peakDb / 20);
    // Six dB under clean, the peaks sit about at the knee, so almost nothing is bent there.
    // Fourteen halvings shrink the interval of at most 18 dB to about 0.001 dB.
    double low = clean - 6, high = std::min(wanted + kMostDrive, clean + kMostDrive);
    for (int i = 0; i < 14; ++i) {
        double mid = (low + high) / 2;
        (Loudness::measure(driven(audio, mid, ceiling)) < recipe.targetDb() ? low : high) = mid;
    }
    audio = driven(audio, low, ceiling);
}

}  // namespace

// Layers come first, then notes, all drawing on one generator seeded by the recipe, so this order
// is part of how a recipe sounds.
std::vector<LayerSpec> Synth::concreteLayers(const Recipe& recipe) {
    std::vector<LayerSpec> out;
    NoiseSource rng(recipe.seed);
    for (const LayerSpec& layer : recipe.layers) expandRepeats(layer, rng, out);
    const double beat = beatSeconds(recipe);
    for (const NoteEvent& note : recipe.notes) {
        LayerSpec one = recipe.instruments.at(note.instrument);
        one.start += note.beat * beat;
        // The release is added after the gated part. At tempo 120, 2 beats with gate 0.9 and
        // release 0.1 last 2 * 0.5 * 0.9 + 0.1 = 1 s.
        if (one.len <= 0) one.len = note.beats * beat * one.gate + one.release;
        if (note.freq > 0) {
            // Taken before freq is overwritten, so a sweep moves along with the note: 440 to 220
            // played at 880 ends at 440.
            double ratio = note.freq / one.freq;
            one.freq = note.freq;
            one.to *= ratio;
        }
        one.gain *= note.velocity;
        expandRepeats(one, rng, out);
    }
    return out;
}

Audio Synth::render(const Recipe& recipe) {
    Audio audio;
    audio.rate = recipe.rate;
    audio.channels = recipe.channels;
    const std::vector<LayerSpec> layers = concreteLayers(recipe);

    double end = 0;
    for (const LayerSpec& l : layers) end = std::max(end, l.start + l.len);
    double length = recipe.length > 0 ? recipe.length
                    : recipe.loop     ? sequenceSeconds(recipe)
                                      : end + echoTail(recipe.echo);
    // A cap, so a typo in a recipe cannot ask for gigabytes of samples.
    if (std::max(end, length) > kLongest)
        throw std::runtime_error(recipe.name + ": longer than " + std::to_string(int(kLongest)) +
                                 " s");
    const auto frames = static_cast<std::size_t>(std::llround(length * recipe.rate));
    const double tail = recipe.loop ? echoTail(recipe.echo) : 0;
    // Large enough for layers that run past the requested length and, in a loop, for the echo's
    // tail. It is never shorter than frames, so the resize below only cuts.
    const auto bufferFrames = std::max(
        frames, static_cast<std::size_t>(std::ceil((std::max(end, length) + tail) * recipe.rate)));
    audio.samples.assign(bufferFrames * audio.channels, 0.0f);

    for (std::size_t i = 0; i < layers.size(); ++i) {
        const LayerSpec& l = layers[i];
        // The index gives each layer its own noise seed, and the 64-bit factor keeps the product
        // from wrapping at 32 bits.
        std::vector<float> mono = Voice(l, recipe.rate, recipe.seed * 1000003ull + i).render();
        // Equal-power pan.
        double angle = (std::clamp(l.pan, -1.0, 1.0) + 1) * std::numbers::pi / 4;
        // In the centre both gains are 1; hard left gives 1.414 and 0. Mono output ignores the
        // pan.
        double gains[2] = {std::cos(angle) * std::sqrt(2.0), std::sin(angle) * std::sqrt(2.0)};
        auto first = static_cast<std::size_t>(std::llround(l.start * recipe.rate));
        for (std::size_t k = 0; k < mono.size() && first + k < bufferFrames; ++k)
            for (int c = 0; c < audio.channels; ++c)
                audio.samples[(first + k) * audio.channels + c] +=
                    static_cast<float>(mono[k] * (audio.channels == 2 ? gains[c] : 1.0));
    }
    applyEcho(recipe.echo, audio);

    // A whole number of frames, so the modulo below keeps left and right apart, and a tail longer
    // than the loop wraps several times.
    const std::size_t keep = frames * audio.channels;
    if (recipe.loop && keep > 0) {
        // What rings past the loop's end belongs to the start of the next pass.
        for (std::size_t i = keep; i < audio.samples.size(); ++i)
            audio.samples[i % keep] += audio.samples[i];
        audio.samples.resize(keep);
    } else {
        audio.samples.resize(keep);
        // The last frame is multiplied by 0, so a cut sound ends without a click. A sound shorter
        // than the fade is faded over its whole length.
        const auto fade = std::min(frames, static_cast<std::size_t>(kEndFade * recipe.rate));
        for (std::size_t k = 0; k < fade; ++k)
            for (int c = 0; c < audio.channels; ++c)
                audio.samples[(frames - 1 - k) * audio.channels + c] *=
                    static_cast<float>(k) / static_cast<float>(fade);
    }

    levelTo(recipe, audio);
    return audio;
}

}  // namespace synth
