#pragma once

#include <cstdint>

#include "engine/textures/BitmapData.h"

namespace eng {

// Pictures for the demo, drawn in code.
class DemoArt {
  public:
    // A filled disc with a soft one-pixel edge.
    static BitmapData disc(int size, uint32_t argb);
    // A round cook's face: cheeks, eyes and a smile.
    static BitmapData face(int size);
    // One frame of a spinning flower (`frame` of `count`).
    static BitmapData flower(int size, int frame, int count);
    // 0xRRGGBB of a hue in [0, 1) at full saturation.
    static uint32_t hue(float h);
};

}  // namespace eng
