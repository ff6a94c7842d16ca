#pragma once

#include <cstdint>
#include <vector>

namespace eng {

class BitmapData;

// Encodes 8-bit RGBA PNG files with zlib at a chosen deflate level: headless runs, where
// nobody waits on a phone's storage, trade a few percent of size for several times the speed.
class PngWriter {
  public:
    // 1 (fastest) to 9 (smallest); the level BitmapData's encoders use.
    static void setLevel(int level);
    static int level();

    // Empty when the bitmap is empty or zlib fails.
    static std::vector<uint8_t> encode(const BitmapData& bitmap, int level);
};

}  // namespace eng
