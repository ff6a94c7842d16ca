/*
 * Finds an Ogg Vorbis file's sample rate and length from two short reads. ofFile takes the rate
 * from the identification header near the start, then searches the file's tail backwards for a
 * page that carries a position. Failures return nullopt and leave their reason in the caller's
 * string, if one was passed.
 */
#include "engine/sound/OggLength.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <vector>

namespace eng {

namespace {

// Starts at the highest byte, so 44 AC 00 00 gives 0xAC44, or 44100.
uint64_t littleEndian(const unsigned char* p, int bytes) {
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

std::optional<OggLength> failed(std::string* error, const std::string& why) {
    if (error) *error = why;
    return std::nullopt;
}

}  // namespace

std::optional<OggLength> OggLength::ofFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return failed(error, "cannot read " + path);
    const std::streamoff size = in.tellg();
    // The identification header is the first packet, in the first page.
    std::vector<unsigned char> head(static_cast<size_t>(std::min<std::streamoff>(size, 512)));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    static const unsigned char kId[] = {1, 'v', 'o', 'r', 'b', 'i', 's'};
    auto id = std::search(head.begin(), head.end(), std::begin(kId), std::end(kId));
    // An identifier that isn't found leaves id at the end, so the distance check covers that case
    // as well as a header too short to hold the rate.
    if (head.size() < 4 || std::memcmp(head.data(), "OggS", 4) != 0 || head.end() - id < 16)
        return failed(error, "not an Ogg Vorbis file: " + path);
    OggLength length;
    length.rate = static_cast<int>(littleEndian(&*id + 12, 4));
    // The last page's granule position counts the stream's sample frames; pages are at most
    // 64 KiB, so the file's tail holds it.
    const std::streamoff tailStart = std::max<std::streamoff>(0, size - 65536);
    std::vector<unsigned char> tail(static_cast<size_t>(size - tailStart));
    in.seekg(tailStart);
    in.read(reinterpret_cast<char*>(tail.data()), static_cast<std::streamsize>(tail.size()));
    if (!in || length.rate <= 0) return failed(error, "cannot read " + path);
    // Begins at the last place a 27-byte page header fits: index 73 in a 100-byte tail.
    for (size_t at = tail.size() >= 27 ? tail.size() - 27 : 0;; --at) {
        if (tail.size() >= 27 && std::memcmp(&tail[at], "OggS", 4) == 0 && tail[at + 4] == 0) {
            const uint64_t granule = littleEndian(&tail[at + 6], 8);
            // All ones means no packet ends on this page, so an earlier one is tried.
            if (granule != ~uint64_t{0}) {
                length.frames = static_cast<int64_t>(granule);
                return length;
            }
        }
        if (at == 0) break;
    }
    return failed(error, "no Ogg page with a position in " + path);
}

}  // namespace eng
