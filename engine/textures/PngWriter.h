#pragma once

#include <cstdint>
#include <vector>

namespace eng {

class BitmapData;

// Encodes 8-bit RGBA PNG files, a row at a time: with zlib at a chosen deflate level, or, for
// headless runs, where nobody waits on a phone's storage, with a coder several times faster
// than level 1 whose files are about a third larger.
class PngWriter {
  public:
    // Below deflate's levels: deflate's fixed codes, with pixels repeated from the one on the
    // left or from those above as the only matches.
    static constexpr int kFastest = 0;

    // kFastest, or 1 (fastest deflate) to 9 (smallest); the level BitmapData's encoders use.
    static void setLevel(int level);
    static int level();

    // Empty when the bitmap is empty or zlib fails.
    static std::vector<uint8_t> encode(const BitmapData& bitmap, int level);
};

}  // namespace eng
