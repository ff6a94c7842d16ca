#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/textures/PixelRows.h"

namespace eng {

// Upload-ready pictures: premultiplied RGBA rows behind a 12-byte header ("LTX1", width and
// height as little-endian 32-bit), compressed as zstd frames of whole rows, a band of about
// PixelRows::kBandBytes each. Loading is decompression with no conversion, a band at a time if
// need be, and the size is known from the header alone.
class TextureFile {
  public:
    struct Size {
        int width = 0;
        int height = 0;
    };
    static constexpr int kMaxSide = 8192;

    // nullopt when the bytes are not of this form.
    static std::optional<Size> sizeOf(const std::vector<uint8_t>& bytes);
    // width * height * 4 bytes; nullopt when truncated, corrupt or not of this form.
    static std::optional<std::vector<uint8_t>> decode(const std::vector<uint8_t>& bytes);
    // The rows a band at a time, holding one band decoded; nullptr when the frames do not add up
    // to the picture. A band that turns out corrupt ends the rows early.
    static std::unique_ptr<PixelRows> bands(std::shared_ptr<const std::vector<uint8_t>> bytes);
    // `level` is zstd's (1 fast .. 19 small); empty when the sizes do not fit.
    static std::vector<uint8_t> encode(int width, int height, const std::vector<uint8_t>& rgba,
                                       int level = 19);
    static bool write(const std::string& path, int width, int height,
                      const std::vector<uint8_t>& rgba, int level = 19);
};

}  // namespace eng
