#pragma once

#include <cstdint>

#include "engine/display/DisplayObject.h"

namespace eng {

// A solid rectangle of `color` (0xRRGGBB) with its top-left corner at the origin.
class Quad : public DisplayObject {
  public:
    Quad(float width, float height, uint32_t color = 0xFFFFFF);

    // Multiplies the picture (a tint for images); tweened by Tween::tintTo.
    uint32_t color = 0xFFFFFF;

    // Unscaled size in own space (width()/height() include the scale).
    float quadWidth() const { return _width; }
    float quadHeight() const { return _height; }
    void setSize(float w, float h);

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    void render(Painter& painter) override;

  protected:
    float _width;
    float _height;
};

}  // namespace eng
