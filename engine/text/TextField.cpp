/*
 * Shows a string in a fixed box, keeping a CPU image and a texture of it between frames. Setters
 * that alter the image only mark it dirty; the next textBounds(), usually called from render(),
 * rasterizes it and places it in the box. The texture is then made on the first draw and kept
 * until the next invalidate().
 */
#include "engine/text/TextField.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Painter.h"
#include "engine/text/TextRasterizer.h"
#include "engine/textures/Texture.h"

namespace eng {

TextField::TextField(float width, float height, std::string text, std::string fontName,
                     float fontSize, uint32_t color, bool bold)
    : color(color),
      _text(std::move(text)),
      _fontName(std::move(fontName)),
      _fontSize(fontSize),
      _bold(bold),
      _width(width),
      _height(height) {}

TextField::~TextField() = default;

// Drops the texture at once but leaves the image for rasterize() to replace, so several setters in
// a row cost one rasterization.
void TextField::invalidate() {
    _dirty = true;
    _texture.reset();
}

void TextField::setText(const std::string& text) {
    if (text != _text) _text = text, invalidate();
}
void TextField::setFontName(const std::string& name) {
    if (name != _fontName) _fontName = name, invalidate();
}
void TextField::setFontSize(float size) {
    if (size != _fontSize) _fontSize = size, invalidate();
}
void TextField::setBold(bool bold) {
    if (bold != _bold) _bold = bold, invalidate();
}
void TextField::setHAlign(HAlign align) {
    if (align != _hAlign) _hAlign = align, invalidate();
}
// Only textBounds() uses the vertical alignment, to place the finished image, so nothing is
// redrawn. The horizontal one is baked into the image, line by line.
void TextField::setVAlign(VAlign align) {
    _vAlign = align;
}
void TextField::setSize(float w, float h) {
    // Height counts as well as width, because the rasterizer shrinks text that is too tall. The
    // comparison has to come before the assignments.
    if (w != _width || h != _height) invalidate();
    _width = w;
    _height = h;
}

void TextField::rasterize() {
    // Cleared before the early return, so empty text or a font that will not open is not tried
    // again until a setter changes something.
    _dirty = false;
    _image = {};
    int size = static_cast<int>(std::lround(_fontSize));
    if (_text.empty() || size <= 0) return;
    int wrap = static_cast<int>(std::max(0.0f, std::floor(_width)));
    int fit = static_cast<int>(std::max(0.0f, std::floor(_height)));
    _image = TextRasterizer::shared().render({_text, _fontName, size, _bold, wrap, _hAlign, fit});
    if (!_image.empty()) ++_rasterizations;
}

Rectangle TextField::textBounds() {
    if (_dirty) rasterize();
    if (_image.empty()) return {};
    float w = static_cast<float>(_image.width()), h = static_cast<float>(_image.height());
    // With wrapping on, the image is already as wide as the floored box, so this only shares out
    // the fraction: width 101.5 and image 101 give round(0.25) = 0.
    float x = _hAlign == HAlign::Left     ? 0
              : _hAlign == HAlign::Center ? std::round((_width - w) / 2)
                                          : _width - w;
    float y = _vAlign == VAlign::Top      ? 0
              : _vAlign == VAlign::Center ? std::round((_height - h) / 2)
                                          : _height - h;
    return {x, y, w, h};
}

// Reports the whole box, not the glyphs, so the bounds stay the same when the text changes.
Rectangle TextField::getBounds(const DisplayObject* targetSpace) const {
    Rectangle own{0, 0, _width, _height};
    if (targetSpace == this) return own;
    return getTransformationMatrix(targetSpace).transformRect(own);
}

void TextField::render(Painter& painter) {
    Rectangle where = textBounds();
    if (where.isEmpty()) return;
    if (!_texture) _texture = Texture::fromBitmapData(_image);
    // Clipping breaks the batch: only text that spills out of its box pays for it.
    bool spills = where.x < 0 || where.y < 0 || where.right() > _width || where.bottom() > _height;
    if (spills) painter.pushClip({0, 0, _width, _height});
    painter.drawQuad(_texture.get(), where, color);
    if (spills) painter.popClip();
}

}  // namespace eng
