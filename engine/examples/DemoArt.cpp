/*
 * Paints the demo's pictures pixel by pixel, in straight-alpha ARGB. A disc is written directly
 * into a transparent bitmap, while the face and the flower are built by stamping further discs on
 * top, each blended by its edge coverage. Stamps are composited in call order, so a later one
 * covers an earlier one.
 */
#include "engine/examples/DemoArt.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

constexpr float kPi = 3.14159265f;

// Coverage of a disc of radius r around (cx, cy) at the pixel (x, y), antialiased over a pixel.
float cover(float x, float y, float cx, float cy, float r) {
    // Measured from the pixel's centre: with r = 10, a distance of 9.5 gives full coverage, 10
    // gives a half and 10.5 gives none.
    const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
    return std::clamp(r - d + 0.5f, 0.f, 1.f);
}

uint32_t withAlpha(uint32_t argb, float a) {
    // Scales the colour's own alpha instead of replacing it: 0x90 at half coverage becomes 0x48.
    const auto alpha = static_cast<uint32_t>(std::lround(((argb >> 24) & 0xFF) * a));
    return (alpha << 24) | (argb & 0xFFFFFF);
}

// Straight-alpha source-over of one pixel.
uint32_t over(uint32_t dst, uint32_t src) {
    const float sa = ((src >> 24) & 0xFF) / 255.f, da = ((dst >> 24) & 0xFF) / 255.f;
    const float oa = sa + da * (1 - sa);
    // Two fully transparent pixels would otherwise divide by zero in mix.
    if (oa <= 0) return 0;
    auto mix = [&](int shift) {
        const float sc = ((src >> shift) & 0xFF), dc = ((dst >> shift) & 0xFF);
        // Colours are not premultiplied, so each is weighted by its alpha and the sum is divided
        // by the combined alpha.
        return static_cast<uint32_t>(std::lround((sc * sa + dc * da * (1 - sa)) / oa)) << shift;
    };
    return (static_cast<uint32_t>(std::lround(oa * 255)) << 24) | mix(16) | mix(8) | mix(0);
}

void stampDisc(BitmapData& b, float cx, float cy, float r, uint32_t argb) {
    // The box leaves a margin for the soft edge and is clipped to the bitmap, so a disc may reach
    // past the border.
    const int x0 = std::max(0, static_cast<int>(cx - r - 1)),
              x1 = std::min(b.width(), static_cast<int>(cx + r + 2));
    const int y0 = std::max(0, static_cast<int>(cy - r - 1)),
              y1 = std::min(b.height(), static_cast<int>(cy + r + 2));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            float a = cover(static_cast<float>(x), static_cast<float>(y), cx, cy, r);
            if (a > 0) b.setPixel32(x, y, over(b.getPixel32(x, y), withAlpha(argb, a)));
        }
}

}  // namespace

BitmapData DemoArt::disc(int size, uint32_t argb) {
    BitmapData b(size, size, true, 0);
    // Half the size serves as centre and radius; drawing with r - 0.5 makes the soft edge fade out
    // exactly at the border, at distance 16 for a size of 32.
    const float r = size / 2.f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            b.setPixel32(x, y,
                         withAlpha(argb, cover(static_cast<float>(x), static_cast<float>(y), r, r,
                                               r - 0.5f)));
    return b;
}

BitmapData DemoArt::face(int size) {
    BitmapData b = disc(size, 0xFFFFD9A8);
    const float s = static_cast<float>(size);
    stampDisc(b, s * 0.28f, s * 0.62f, s * 0.09f, 0x90FF7A7A);  // cheeks
    stampDisc(b, s * 0.72f, s * 0.62f, s * 0.09f, 0x90FF7A7A);
    stampDisc(b, s * 0.35f, s * 0.42f, s * 0.06f, 0xFF3A2A25);  // eyes
    stampDisc(b, s * 0.65f, s * 0.42f, s * 0.06f, 0xFF3A2A25);
    // Smile: a thick arc under the eyes.
    for (int i = 0; i <= 24; ++i) {
        // The angle runs from 36 to 144 degrees. Rows count downward, so the positive sine puts
        // the middle of the arc lowest.
        const float t = kPi * (0.2f + 0.6f * static_cast<float>(i) / 24.f);
        stampDisc(b, s * 0.5f + std::cos(t) * s * 0.2f, s * 0.55f + std::sin(t) * s * 0.16f,
                  s * 0.025f, 0xFF3A2A25);
    }
    return b;
}

BitmapData DemoArt::flower(int size, int frame, int count) {
    BitmapData b(size, size, true, 0);
    const float c = size / 2.f;
    // Five equal petals look the same after a fifth of a turn, so the frames share 72 degrees:
    // with 12 frames each step is 6 degrees, and the last leads back to the first.
    const float turn = 2 * kPi * static_cast<float>(frame) / static_cast<float>(count) / 5.f;
    for (int petal = 0; petal < 5; ++petal) {
        const float a = turn + petal * 2 * kPi / 5;
        stampDisc(b, c + std::cos(a) * c * 0.5f, c + std::sin(a) * c * 0.5f, c * 0.3f,
                  0xFF000000 | hue(static_cast<float>(frame) / static_cast<float>(count)));
    }
    stampDisc(b, c, c, c * 0.25f, 0xFFFFF1B0);
    return b;
}

uint32_t DemoArt::hue(float h) {
    auto channel = [h](float offset) {
        // For h = 0, red gives |0 - 3| - 1 = 2, clamped to 1, while green gives |4 - 3| - 1 = 0
        // and blue |2 - 3| - 1 = 0: pure red.
        float v = std::fabs(std::fmod(h * 6 + offset, 6.f) - 3.f) - 1.f;
        return static_cast<uint32_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
    };
    return (channel(0) << 16) | (channel(4) << 8) | channel(2);
}

}  // namespace eng
