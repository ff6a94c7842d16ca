/*
 * Serves an already decoded picture in bands by pointing into its shared buffer, so no pixels are
 * copied.
 */
#include "engine/textures/PixelRows.h"

#include <algorithm>

namespace eng {

namespace {

class DecodedRows : public PixelRows {
  public:
    DecodedRows(std::shared_ptr<const std::vector<uint8_t>> pixels, int width, int height)
        : _pixels(std::move(pixels)), _width(width), _height(height) {}

    const uint8_t* next(int& rows) override {
        if (_row >= _height) return nullptr;
        // The last band may be shorter: at width 1000 a band is 262 rows, so 600 rows go out as
        // 262, 262 and 76.
        rows = std::min(bandRows(_width), _height - _row);
        const uint8_t* band = _pixels->data() + static_cast<std::size_t>(_row) * _width * 4;
        _row += rows;
        return band;
    }

  private:
    std::shared_ptr<const std::vector<uint8_t>> _pixels;
    int _width;
    int _height;
    int _row = 0;
};

}  // namespace

std::unique_ptr<PixelRows> PixelRows::of(std::shared_ptr<const std::vector<uint8_t>> pixels,
                                         int width, int height) {
    // next() relies on this exact size to stay inside the buffer.
    if (!pixels || width <= 0 || height <= 0 ||
        pixels->size() != static_cast<std::size_t>(width) * height * 4)
        return nullptr;
    return std::make_unique<DecodedRows>(std::move(pixels), width, height);
}

int PixelRows::skipTo(int) {
    return -1;
}

// A row larger than kBandBytes divides to 0; the outer max still gives one row, so next()
// advances.
int PixelRows::bandRows(int width) {
    return std::max(
        1, static_cast<int>(kBandBytes / (static_cast<std::size_t>(std::max(width, 1)) * 4)));
}

}  // namespace eng
