#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

// Premultiplied RGBA rows of a picture, handed out top to bottom a band at a time, so that an
// upload never needs the whole picture decoded at once.
class PixelRows {
  public:
    virtual ~PixelRows() = default;
    // The next band: `rows` whole rows of width * 4 bytes each, valid until the next call;
    // nullptr once every row was given, or when the rest cannot be had.
    virtual const uint8_t* next(int& rows) = 0;
    // Passes over the bands that end at or before `row` (counted from the top) without making
    // their pixels, and answers the first row of the band that next() gives then; -1 when
    // bands cannot be passed that way (next() reads them past instead).
    virtual int skipTo(int row);

    // Rows of a picture decoded in memory, shared rather than copied; nullptr when the pixels are
    // missing or not width * height * 4 bytes.
    static std::unique_ptr<PixelRows> of(std::shared_ptr<const std::vector<uint8_t>> pixels,
                                         int width, int height);
    // Bands of about this many bytes keep an upload's steps short and its buffers small.
    static constexpr std::size_t kBandBytes = 1 << 20;
    static int bandRows(int width);
};

}  // namespace eng
