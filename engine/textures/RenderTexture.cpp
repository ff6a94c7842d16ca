/*
 * Makes a GPU render target and passes clearing, drawing and reading back to the current Painter,
 * with begin and end calls around the two that draw.
 */
#include "engine/textures/RenderTexture.h"

#include <algorithm>
#include <cmath>

#include "engine/display/DisplayObject.h"
#include "engine/render/Painter.h"
#include "engine/textures/TextureBase.h"

namespace eng {

RenderTexture::RenderTexture(int width, int height, float scale) {
    float s = scale > 0 ? scale : 1;
    // Sizes are rounded to whole pixels: 33 units at scale 1.5 become 50 pixels, and width() then
    // answers 33.33 rather than 33. A size that rounds to nothing gets one pixel.
    int pw = std::max(1, static_cast<int>(std::lround(width * s)));
    int ph = std::max(1, static_cast<int>(std::lround(height * s)));
    _base = TextureBase::renderTarget(pw, ph);
    _region = {0, 0, static_cast<float>(pw), static_cast<float>(ph)};
    _scale = s;
}

void RenderTexture::clear(uint32_t argb) {
    Painter* painter = Painter::current();
    if (!painter) return;
    painter->beginRenderTarget(*this);
    painter->clearTarget(argb);
    painter->endRenderTarget();
}

void RenderTexture::draw(DisplayObject& object, const std::optional<Matrix>& matrix, float alpha,
                         BlendMode blendMode) {
    Painter* painter = Painter::current();
    if (!painter) return;
    painter->beginRenderTarget(*this);
    painter->drawObjectOnce(object, matrix ? &*matrix : nullptr, alpha, blendMode);
    painter->endRenderTarget();
}

BitmapData RenderTexture::toBitmapData() const {
    Painter* painter = Painter::current();
    if (!painter) return {};
    // The cast is there because the painter wants a non-const target.
    return painter->readRenderTexture(const_cast<RenderTexture&>(*this));
}

}  // namespace eng
