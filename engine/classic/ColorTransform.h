#pragma once

#include <cstdint>

namespace eng::classic {

// Per-channel colour change: channel' = channel * multiplier + offset (offsets in 0..255 units).
struct ColorTransform {
    float redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
    float redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;

    // Mixes every colour toward `rgb` by `amount` (0 none, 1 all `rgb`).
    static ColorTransform tint(uint32_t rgb, float amount);
    static ColorTransform lerp(const ColorTransform& from, const ColorTransform& to, float t);
    // `this` applied first, then `outer` (a parent's transform).
    ColorTransform then(const ColorTransform& outer) const;
    // Applies to one straight-alpha ARGB pixel.
    uint32_t apply(uint32_t argb) const;
    bool operator==(const ColorTransform&) const = default;
};

}  // namespace eng::classic
