/*
 * Shows text as an image that is cached on the CPU and turned into a texture at the first draw
 * after a change. The public properties can be set at any time, because measuring, bounds and
 * drawing all call layout() first. Colour is left out of the cached image and applied as a tint.
 */
#include "engine/classic/TextField.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Painter.h"
#include "engine/text/TextRasterizer.h"
#include "engine/textures/Texture.h"

namespace eng::classic {

TextField::TextField(float width, float height) : fieldWidth(width), fieldHeight(height) {}

TextField::~TextField() = default;

void TextField::layout() const {
    std::string shown = text;
    if (!multiline) std::replace(shown.begin(), shown.end(), '\n', ' ');
    // At least 1 in multiline mode, since 0 is the value passed for a single line.
    int wrap = multiline ? std::max(1, static_cast<int>(fieldWidth)) : 0;
    int fit = multiline ? std::max(0, static_cast<int>(fieldHeight)) : 0;
    // Every input that affects the image must be part of this key, or a change to it would go
    // unnoticed. The separators keep text "ab" with font "c" apart from "a" with "bc", and make
    // the key non-empty, so the first call does lay out.
    std::string key = shown + '\x1f' + font + '\x1f' + std::to_string(size) + (bold ? "b" : "n") +
                      std::to_string(wrap) + 'x' + std::to_string(fit) +
                      std::to_string(static_cast<int>(align));
    if (key == _laidOutKey) return;
    _laidOutKey = key;
    _image =
        TextRasterizer::shared().render({shown, font, size, bold, wrap, align, fit}, &_textWidth);
    // Only dropped here, so measuring text creates no texture.
    _texture.reset();
}

float TextField::textWidth() {
    layout();
    return static_cast<float>(_textWidth);
}

float TextField::textHeight() {
    layout();
    return static_cast<float>(_image.height());
}

Rectangle TextField::localBounds() const {
    layout();
    return {0, 0, fieldWidth, fieldHeight > 0 ? fieldHeight : static_cast<float>(_image.height())};
}

void TextField::draw(Painter& painter, const ColorTransform& transform) {
    layout();
    if (_image.empty()) return;
    if (!_texture) _texture = Texture::fromBitmapData(_image);
    auto w = static_cast<float>(_image.width()), h = static_cast<float>(_image.height());
    // A 61 pixel image centred in a field 100 wide starts at 19.5, rounded to 20 below.
    float left = align == HAlign::Center  ? (fieldWidth - w) / 2
                 : align == HAlign::Right ? fieldWidth - w
                                          : 0;
    // Whole pixels keep glyph edges crisp.
    Rectangle rect{std::round(left), 0, w, h};
    uint32_t rgb = color & 0xFFFFFF;
    float a = 1;
    applyColor(painter, transform, rgb, a);
    // Kept in a flag so that pushClip and popClip stay paired.
    bool clip = fieldHeight > 0 && h > fieldHeight;
    if (clip) painter.pushClip({0, 0, fieldWidth, fieldHeight});
    painter.drawQuad(_texture.get(), rect, rgb, a);
    if (clip) painter.popClip();
}

}  // namespace eng::classic
