/*
 * Paints each recorded fill as one quad, in recording order: a plain rectangle without a texture,
 * a rounded one through a white coverage mask. The mask depends on size and radius alone and stays
 * with its fill, while colour and alpha are applied at each draw.
 */
#include "engine/classic/Shape.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Painter.h"
#include "engine/textures/Texture.h"

namespace eng::classic {

namespace {

// White image whose alpha is the coverage of a rounded rectangle (4 x 4 samples a pixel).
std::shared_ptr<Texture> roundRectMask(float width, float height, float radius) {
    // Rounded up so that a fractional size keeps its partly covered last column: 10.5 wide gives
    // 11 pixels. The radius must be at most half of either side, because std::clamp below needs
    // ordered bounds.
    int w = std::max(1, static_cast<int>(std::ceil(width)));
    int h = std::max(1, static_cast<int>(std::ceil(height)));
    BitmapData mask(w, h, true, 0);
    constexpr int kSamples = 4;
    for (int py = 0; py < h; ++py) {
        for (int px = 0; px < w; ++px) {
            int inside = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    float x = px + (sx + 0.5f) / kSamples, y = py + (sy + 0.5f) / kSamples;
                    // At width 10.5 the samples of pixel 10 lie at 10.125, 10.375, 10.625 and
                    // 10.875; the last two fall outside and are not counted.
                    if (x > width || y > height) continue;
                    // Distance from the nearest corner centre, where the point lies in a corner
                    // zone.
                    float cx = std::clamp(x, radius, width - radius);
                    float cy = std::clamp(y, radius, height - radius);
                    float dx = x - cx, dy = y - cy;
                    if (dx * dx + dy * dy <= radius * radius) ++inside;
                }
            }
            // All 16 samples inside give 255, 8 give 127.
            uint32_t a = static_cast<uint32_t>(inside * 255 / (kSamples * kSamples));
            mask.setPixel32(px, py, (a << 24) | 0xFFFFFF);
        }
    }
    return Texture::fromBitmapData(mask, false, w / width);
}

}  // namespace

void Shape::draw(Painter& painter, const ColorTransform& transform) {
    for (const auto& fill : graphics.fills()) {
        uint32_t rgb = fill.rgb;
        float a = fill.alpha;
        applyColor(painter, transform, rgb, a);
        // Tested after the colour transform, so an invisible fill costs neither a mask nor a quad.
        if (a <= 0) continue;
        if (fill.cornerRadius > 0 && !fill.mask)
            fill.mask = roundRectMask(fill.rect.width, fill.rect.height, fill.cornerRadius);
        painter.drawQuad(fill.cornerRadius > 0 ? fill.mask.get() : nullptr, fill.rect, rgb, a);
    }
}

}  // namespace eng::classic
