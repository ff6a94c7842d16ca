#pragma once

#include <cstddef>
#include <vector>

namespace synth {

// Interleaved float samples in [-1, 1].
struct Audio {
    int rate = 44100;
    int channels = 1;
    std::vector<float> samples;

    std::size_t frames() const { return channels ? samples.size() / channels : 0; }
};

}  // namespace synth
