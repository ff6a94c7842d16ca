#include "engine/textures/PngWriter.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/textures/BitmapData.h"

namespace eng {

namespace {

int gLevel = 6;  // zlib's own default, as the image library wrote

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void chunk(std::vector<uint8_t>& out, const char* type, const uint8_t* data, size_t size) {
    put32(out, static_cast<uint32_t>(size));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (size) out.insert(out.end(), data, data + size);
    put32(out, static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(size + 4))));
}

}  // namespace

void PngWriter::setLevel(int level) {
    gLevel = std::clamp(level, 1, 9);
}

int PngWriter::level() {
    return gLevel;
}

std::vector<uint8_t> PngWriter::encode(const BitmapData& bitmap, int level) {
    if (bitmap.empty()) return {};
    const int w = bitmap.width(), h = bitmap.height();
    // Each row: filter byte 1 (difference to the pixel on the left), then RGBA.
    const size_t rowBytes = static_cast<size_t>(w) * 4 + 1;
    std::vector<uint8_t> raw(rowBytes * static_cast<size_t>(h));
    const uint32_t* px = bitmap.pixels().data();
    for (int y = 0; y < h; ++y) {
        uint8_t* row = &raw[rowBytes * static_cast<size_t>(y)];
        row[0] = 1;
        uint8_t left[4] = {0, 0, 0, 0};
        for (int x = 0; x < w; ++x) {
            const uint32_t p = px[static_cast<size_t>(y) * static_cast<size_t>(w) + x];
            const uint8_t rgba[4] = {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                                     static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 24)};
            for (int c = 0; c < 4; ++c) {
                row[1 + x * 4 + c] = static_cast<uint8_t>(rgba[c] - left[c]);
                left[c] = rgba[c];
            }
        }
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()),
                  std::clamp(level, 1, 9)) != Z_OK)
        return {};

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> header;
    put32(header, static_cast<uint32_t>(w));
    put32(header, static_cast<uint32_t>(h));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive, plain
    chunk(out, "IHDR", header.data(), header.size());
    chunk(out, "IDAT", packed.data(), packedSize);
    chunk(out, "IEND", nullptr, 0);
    return out;
}

}  // namespace eng
