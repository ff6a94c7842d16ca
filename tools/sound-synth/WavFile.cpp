/*
 * Turns float audio into a complete WAV image in memory and saves it with a single write. Samples
 * are quantised before the header is built, because the header's size fields depend on the sample
 * count.
 */
#include "WavFile.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

namespace synth {
namespace {

// Little-endian writer into a buffer sized up front.
struct ByteWriter {
    std::vector<std::uint8_t>& out;
    std::size_t pos = 0;
    void put(std::uint32_t v, int bytes) {
        // Emits the lowest byte first, so put(0x1234, 2) stores 34 then 12 (hex).
        for (int i = 0; i < bytes; ++i) out[pos++] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    void tag(const char* id) {
        for (int i = 0; i < 4; ++i) out[pos++] = static_cast<std::uint8_t>(id[i]);
    }
};

}  // namespace

std::vector<std::int16_t> WavFile::toPcm16(const Audio& audio) {
    std::vector<std::int16_t> pcm(audio.samples.size());
    std::transform(audio.samples.begin(), audio.samples.end(), pcm.begin(), [](float s) {
        // Clamping before scaling makes loud input saturate instead of overflowing 16 bits: 1.5
        // gives 32767 and -1.0 gives -32767.
        return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    });
    return pcm;
}

std::vector<std::uint8_t> WavFile::encode(const Audio& audio) {
    const std::vector<std::int16_t> pcm = toPcm16(audio);
    const auto dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
    const auto channels = static_cast<std::uint32_t>(audio.channels);
    const auto rate = static_cast<std::uint32_t>(audio.rate);
    // The 44 header bytes are 12 for RIFF/WAVE, 24 for the fmt chunk and 8 for the data tag and
    // size; this must match the puts below.
    std::vector<std::uint8_t> out(44 + dataBytes);
    ByteWriter w{out};
    w.tag("RIFF");
    // Excludes the 8 bytes of the RIFF tag and this field: 44 - 8 = 36.
    w.put(36 + dataBytes, 4);
    w.tag("WAVE");
    w.tag("fmt ");
    w.put(16, 4);
    w.put(1, 2);  // PCM
    w.put(channels, 2);
    w.put(rate, 4);
    w.put(rate * channels * 2, 4);
    w.put(channels * 2, 2);
    w.put(16, 2);
    w.tag("data");
    w.put(dataBytes, 4);
    for (std::int16_t s : pcm) w.put(static_cast<std::uint16_t>(s), 2);
    return out;
}

void WavFile::write(const Audio& audio, const std::string& path) {
    const std::vector<std::uint8_t> bytes = encode(audio);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // A failed open also leaves the stream in a fail state, so one check covers both steps.
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace synth
