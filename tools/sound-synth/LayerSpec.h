#pragma once

namespace synth {

enum class Wave { Sine, Square, Saw, Triangle, White, Pink, Brown, Dust, Crackle };
enum class FilterKind { None, LowPass, HighPass, BandPass };
enum class Glide { Exponential, Linear };

// One sound source: oscillator or noise, shaped by envelopes and a filter.
// Also the template of a sequencer instrument (then freq is its base pitch).
struct LayerSpec {
    Wave wave = Wave::Sine;
    double freq = 440;
    double to = 0;     // end frequency of the pitch sweep; 0 = no sweep
    double sweep = 0;  // sweep time in seconds; 0 = whole length
    Glide glide = Glide::Exponential;
    double start = 0;
    double len = 0.2;
    double gain = 1;
    double pan = 0;
    double duty = 0.5;

    double attack = 0.002;
    double decayTime = 0;  // ADSR decay to sustain
    double sustain = 1;
    double release = 0.005;
    double expDecay = 0;  // time constant of an exponential fall after the attack; 0 = none

    FilterKind filter = FilterKind::None;
    double cut = 1000;
    double cutTo = 0;
    double cutSweep = 0;
    double q = 0.707;

    double vibRate = 0, vibDepth = 0;  // depth in semitones
    double tremRate = 0, tremDepth = 0;
    double fmRatio = 0, fmIndex = 0, fmDecay = 0;
    double density = 200;  // impulses per second of dust, pops per second of crackle

    int repeat = 1;
    double every = 0.1;
    double jitter = 0;  // random spread of gain, pitch and cutoff per repeat

    double gate = 0.9;  // sequencer: share of the note length that sounds before release
};

}  // namespace synth
