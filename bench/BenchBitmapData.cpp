// The CPU picture work of textures and scaled drawing: premultiplying a whole screen for upload,
// and scaled drawing at one texel a pixel (the painting canvas at design size), at half size (a
// canvas of twice the design pixels) and of a photo to cover the screen.
#include <benchmark/benchmark.h>

#include <random>

#include "engine/textures/BitmapData.h"

namespace {

// Clear, with a band of strokes over a fifth of it, as a painted canvas is.
eng::BitmapData strokes(int w, int h) {
    eng::BitmapData b(w, h, true, 0);
    std::mt19937 random(5);
    for (int y = h * 2 / 5; y < h * 3 / 5; ++y)
        for (int x = 0; x < w; ++x)
            b.pixels()[static_cast<size_t>(y) * w + x] =
                (x / 7 + y / 5) % 3 == 0 ? 0 : 0xFFE02020u - (random() % 3 == 0 ? 0x80000000u : 0);
    return b;
}

void BM_Premultiply480x800(benchmark::State& state) {
    eng::BitmapData b(480, 800, true, 0);
    std::mt19937 random(3);
    for (uint32_t& p : b.pixels()) p = static_cast<uint32_t>(random());
    for (auto _ : state) benchmark::DoNotOptimize(b.premultipliedRgba());
}
BENCHMARK(BM_Premultiply480x800)->Unit(benchmark::kMicrosecond);

// Argument: device pixels a design pixel, in halves (2: one texel a pixel; 4: twice as many).
void BM_DrawScaledCanvas(benchmark::State& state) {
    const int f = static_cast<int>(state.range(0));
    const eng::BitmapData canvas = strokes(480 * f / 2, 800 * f / 2);
    for (auto _ : state) {
        eng::BitmapData out(480, 800, true, 0);
        out.drawScaled(canvas, {0, 0, 480, 800}, true);
        benchmark::DoNotOptimize(out.pixels().data());
    }
}
BENCHMARK(BM_DrawScaledCanvas)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

void BM_DrawScaledPhotoCover(benchmark::State& state) {
    eng::BitmapData photo(1200, 900, false, 0);
    std::mt19937 random(4);
    for (uint32_t& p : photo.pixels()) p = static_cast<uint32_t>(random()) | 0xFF000000u;
    for (auto _ : state) {
        eng::BitmapData out(800, 480, false, 0xFF000000);
        out.drawScaled(photo, {0, 0, 1200 * 0.5334f, 900 * 0.5334f}, true);
        benchmark::DoNotOptimize(out.pixels().data());
    }
}
BENCHMARK(BM_DrawScaledPhotoCover)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
