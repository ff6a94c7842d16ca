/*
 * Builds, blends, chains and applies per-channel multiply-and-add colour changes. Results stay
 * unclamped floats until apply turns them into bytes, so chained transforms lose nothing to
 * clamping in between.
 */
#include "engine/classic/ColorTransform.h"

#include <algorithm>
#include <cmath>

namespace eng::classic {

// Red 200 tinted by 0.25 toward 0xFF0000 becomes 200 * 0.75 + 63.75 = 213.75. Alpha keeps its
// defaults and does not change.
ColorTransform ColorTransform::tint(uint32_t rgb, float amount) {
    float keep = 1 - amount;
    ColorTransform t;
    t.redMultiplier = t.greenMultiplier = t.blueMultiplier = keep;
    t.redOffset = ((rgb >> 16) & 0xFF) * amount;
    t.greenOffset = ((rgb >> 8) & 0xFF) * amount;
    t.blueOffset = (rgb & 0xFF) * amount;
    return t;
}

ColorTransform ColorTransform::lerp(const ColorTransform& a, const ColorTransform& b, float t) {
    auto mix = [t](float from, float to) { return from + (to - from) * t; };
    return {mix(a.redMultiplier, b.redMultiplier),   mix(a.greenMultiplier, b.greenMultiplier),
            mix(a.blueMultiplier, b.blueMultiplier), mix(a.alphaMultiplier, b.alphaMultiplier),
            mix(a.redOffset, b.redOffset),           mix(a.greenOffset, b.greenOffset),
            mix(a.blueOffset, b.blueOffset),         mix(a.alphaOffset, b.alphaOffset)};
}

// Expands (c * m1 + o1) * m2 + o2, so the inner offset is scaled by the outer multiplier: offset
// 100 under multiplier 0.5 and offset 10 becomes 60.
ColorTransform ColorTransform::then(const ColorTransform& o) const {
    return {redMultiplier * o.redMultiplier,
            greenMultiplier * o.greenMultiplier,
            blueMultiplier * o.blueMultiplier,
            alphaMultiplier * o.alphaMultiplier,
            redOffset * o.redMultiplier + o.redOffset,
            greenOffset * o.greenMultiplier + o.greenOffset,
            blueOffset * o.blueMultiplier + o.blueOffset,
            alphaOffset * o.alphaMultiplier + o.alphaOffset};
}

uint32_t ColorTransform::apply(uint32_t argb) const {
    auto channel = [argb](int shift, float m, float o) {
        // Clamped before the shift, so a sum such as 300 stops at 255 instead of carrying into the
        // next channel.
        float v = ((argb >> shift) & 0xFF) * m + o;
        return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 255.0f))) << shift;
    };
    return channel(24, alphaMultiplier, alphaOffset) | channel(16, redMultiplier, redOffset) |
           channel(8, greenMultiplier, greenOffset) | channel(0, blueMultiplier, blueOffset);
}

}  // namespace eng::classic
