#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Audio.h"

namespace synth {

// Ogg Vorbis output (variable bit rate) for the sounds that are streamed rather than held whole.
class OggFile {
  public:
    // quality -0.1 (smallest) .. 1 (best); throws std::runtime_error when the encoder refuses.
    static std::vector<std::uint8_t> encode(const Audio& audio, float quality = 0.1f);
    static void write(const Audio& audio, const std::string& path, float quality = 0.1f);
};

}  // namespace synth
