#pragma once

#include <optional>
#include <vector>

#include "tools/atlas-packer/RasterImage.h"

namespace atlaspack {

struct PackedPage {
    int width = 0;
    int height = 0;
    std::vector<PixelRect> places;  // in the order of the input sizes
};

// Places rectangles on the smallest power-of-two page that holds them, keeping `padding` pixels
// between them and from the page edges.
class RectPacker {
  public:
    RectPacker(int padding, int maxPageSize) : _padding(padding), _maxPageSize(maxPageSize) {}

    // std::nullopt when they do not fit on a maxPageSize x maxPageSize page.
    std::optional<PackedPage> pack(const std::vector<PixelRect>& sizes) const;

  private:
    std::optional<PackedPage> tryPage(const std::vector<PixelRect>& sizes, int width,
                                      int height) const;

    int _padding;
    int _maxPageSize;
};

}  // namespace atlaspack
