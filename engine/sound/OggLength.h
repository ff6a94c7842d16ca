#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace eng {

// The length of an Ogg Vorbis file read from its identification header and its last page,
// without decoding a sample.
class OggLength {
  public:
    // nullopt, with the reason in `error`, when the file is not a readable Ogg Vorbis stream.
    static std::optional<OggLength> ofFile(const std::string& path, std::string* error = nullptr);

    int rate = 0;
    int64_t frames = 0;  // sample frames at `rate`
    double seconds() const { return rate > 0 ? static_cast<double>(frames) / rate : 0; }
};

}  // namespace eng
