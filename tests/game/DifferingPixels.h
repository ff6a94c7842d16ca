#pragma once

#include <vector>

#include "engine/textures/BitmapData.h"

// Which pixels of two captures of the same size differ: what one picture, shown in the first and
// hidden in the second, covers on screen.
inline std::vector<bool> differingPixels(const eng::BitmapData& a, const eng::BitmapData& b) {
    std::vector<bool> out(size_t(a.width()) * a.height());
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            out[size_t(y) * a.width() + x] = a.getPixel32(x, y) != b.getPixel32(x, y);
    return out;
}
