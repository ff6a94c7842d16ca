#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Audio.h"

namespace synth {

// 16-bit PCM RIFF/WAVE output.
class WavFile {
  public:
    static std::vector<std::int16_t> toPcm16(const Audio& audio);
    static std::vector<std::uint8_t> encode(const Audio& audio);
    // Throws std::runtime_error when the file cannot be written.
    static void write(const Audio& audio, const std::string& path);
};

}  // namespace synth
