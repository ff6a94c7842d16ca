#pragma once

#include "Audio.h"

namespace synth {

// Loudness as the ear weighs it, not by peak: the signal is K-weighted (a high shelf and a rumble
// cut) and the loudest momentary window of 0.4 s gives the figure, in dB of mean square summed over
// channels. A sound shorter than the window is measured over its own length (at least 0.1 s), so a
// single knife tock counts as loud as it sounds rather than diluted by silence.
class Loudness {
  public:
    static constexpr double kWindow = 0.4;
    static constexpr double kShortest = 0.1;
    static constexpr double kSilence = -120;

    static double measure(const Audio& audio);
    static double peakDb(const Audio& audio);
};

}  // namespace synth
