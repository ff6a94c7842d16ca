/*
 * Keeps a rectangle's unscaled size, reports its bounds in a requested space and draws it in a
 * flat colour.
 */
#include "engine/display/Quad.h"

#include "engine/render/Painter.h"

namespace eng {

Quad::Quad(float width, float height, uint32_t color)
    : color(color), _width(width), _height(height) {}

void Quad::setSize(float w, float h) {
    _width = w;
    _height = h;
}

Rectangle Quad::getBounds(const DisplayObject* targetSpace) const {
    Rectangle own{0, 0, _width, _height};
    if (targetSpace == this) return own;
    return getTransformationMatrix(targetSpace).transformRect(own);
}

void Quad::render(Painter& painter) {
    // No texture: the rectangle is filled with color alone.
    painter.drawQuad(nullptr, {0, 0, _width, _height}, color);
}

}  // namespace eng
