#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Rectangle.h"

namespace eng {
class Texture;
}

namespace eng::classic {

// Filled rectangles (plain or rounded) in the shape's own space.
class Graphics {
  public:
    struct Fill {
        Rectangle rect;
        float cornerRadius = 0;
        uint32_t rgb = 0;
        float alpha = 1;
        mutable std::shared_ptr<Texture> mask;  // coverage of a rounded rect, made on first draw
    };

    void beginFill(uint32_t rgb, float alpha = 1);
    void endFill();
    void drawRect(float x, float y, float width, float height);
    // Corners are quarter ellipses ellipseWidth wide; drawn as circles of the smaller radius.
    void drawRoundRect(float x, float y, float width, float height, float ellipseWidth,
                       float ellipseHeight = -1);
    void clear();

    const std::vector<Fill>& fills() const { return _fills; }
    Rectangle bounds() const;

  private:
    bool _filling = false;
    uint32_t _rgb = 0;
    float _alpha = 1;
    std::vector<Fill> _fills;
};

}  // namespace eng::classic
