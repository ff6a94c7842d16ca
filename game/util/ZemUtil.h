#pragma once

#include <utility>

#include "engine/core/Random.h"
#include "engine/textures/BitmapData.h"

namespace eng {
class Stage;
}

namespace lumo {

class ZemUtil {
  public:
    // n random swaps of two independently drawn indices (not a uniform shuffle, on purpose: the
    // house-ad order relies on the same draws).
    template <class List>
    static void shuffle(List& list) {
        const int n = static_cast<int>(std::size(list));
        for (int k = 0; k < n; ++k) {
            int i = static_cast<int>(eng::Random::shared().next() * n);
            int j = static_cast<int>(eng::Random::shared().next() * n);
            std::swap(list[i], list[j]);
        }
    }

    // The design space drawn at one pixel per unit, cut to (x, y, width, height), opaque. Drawn
    // offscreen, so a window smaller than the design space still gives the whole picture.
    static eng::BitmapData SceneCapture(eng::Stage& stage, int x, int y, int width, int height);
};

}  // namespace lumo
