#include "engine/textures/TextureFile.h"

#include <zstd.h>

#include <cstring>
#include <fstream>

namespace eng {

namespace {

constexpr char kMagic[4] = {'L', 'T', 'X', '1'};
constexpr std::size_t kHeaderSize = 12;

uint32_t readLe32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void putLe32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
}

}  // namespace

std::optional<TextureFile::Size> TextureFile::sizeOf(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        return std::nullopt;
    const uint32_t w = readLe32(bytes.data() + 4), h = readLe32(bytes.data() + 8);
    if (w == 0 || h == 0 || w > uint32_t(kMaxSide) || h > uint32_t(kMaxSide)) return std::nullopt;
    return Size{static_cast<int>(w), static_cast<int>(h)};
}

std::optional<std::vector<uint8_t>> TextureFile::decode(const std::vector<uint8_t>& bytes) {
    const auto size = sizeOf(bytes);
    if (!size) return std::nullopt;
    const std::size_t expected = std::size_t(size->width) * size->height * 4;
    const uint8_t* frame = bytes.data() + kHeaderSize;
    const std::size_t frameSize = bytes.size() - kHeaderSize;
    if (ZSTD_getFrameContentSize(frame, frameSize) != expected) return std::nullopt;
    std::vector<uint8_t> rgba(expected);
    const std::size_t got = ZSTD_decompress(rgba.data(), rgba.size(), frame, frameSize);
    if (ZSTD_isError(got) || got != expected) return std::nullopt;
    return rgba;
}

std::vector<uint8_t> TextureFile::encode(int width, int height, const std::vector<uint8_t>& rgba,
                                         int level) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        rgba.size() != std::size_t(width) * height * 4)
        return {};
    std::vector<uint8_t> out(kMagic, kMagic + sizeof kMagic);
    putLe32(out, static_cast<uint32_t>(width));
    putLe32(out, static_cast<uint32_t>(height));
    out.resize(kHeaderSize + ZSTD_compressBound(rgba.size()));
    const std::size_t n = ZSTD_compress(out.data() + kHeaderSize, out.size() - kHeaderSize,
                                        rgba.data(), rgba.size(), level);
    if (ZSTD_isError(n)) return {};
    out.resize(kHeaderSize + n);
    return out;
}

bool TextureFile::write(const std::string& path, int width, int height,
                        const std::vector<uint8_t>& rgba, int level) {
    const std::vector<uint8_t> bytes = encode(width, height, rgba, level);
    if (bytes.empty()) return false;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

}  // namespace eng
