// The painting canvas at 480 x 800 device pixels: one pen stamp, one eraser stamp, a frame of
// 1,000 touch samples of a pen stroke (the bar: under 2 ms of CPU per frame), and the strokes
// handed over at design size, the whole canvas or the part that holds them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "game/AssetEmbeds_1x.h"
#include "game/objects/common/DrawTest.h"

namespace {

lumo::DrawTest& canvas(int mode, int brush = 0) {
    static bool ready = [] {
        if (!std::getenv("LUMO_DATA_DIR")) {
            std::error_code ec;
            auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
            lumo::AssetEmbeds_1x::setDataDir((exe.parent_path().parent_path() / "data").string());
        }
        return true;
    }();
    (void)ready;
    static lumo::DrawTest drawTest;
    drawTest.init(mode);
    drawTest.setBrush(brush);
    return drawTest;
}

void BM_PenStamp(benchmark::State& state) {
    auto& c = canvas(lumo::DrawTest::PEN, static_cast<int>(state.range(0)));
    int i = 0;
    for (auto _ : state) {
        c.stamp(20 + i % 440, 20 + (i / 440) % 760);
        ++i;
    }
    int painting = 0;
    for (uint32_t p : c.brush().pixels()) painting += (p >> 24) != 0;
    state.counters["brush_side"] = c.brush().width();
    state.counters["painting_px"] = painting;
}
BENCHMARK(BM_PenStamp)->Arg(0)->Arg(3)->Unit(benchmark::kMicrosecond);

void BM_EraserStamp(benchmark::State& state) {
    auto& c = canvas(lumo::DrawTest::ERASER);
    int i = 0;
    for (auto _ : state) {
        c.stamp(20 + i % 440, 20 + (i / 440) % 760);
        ++i;
    }
}
BENCHMARK(BM_EraserStamp)->Unit(benchmark::kMicrosecond);

// A finger sampled 1,000 times in one frame along a wavy path over the canvas, 2 pixels apart.
// Argument: the brush shape (0 the first pen, a 6-pixel dot; 3 a 24-pixel dot).
void BM_StrokeFrame1000(benchmark::State& state) {
    auto& c = canvas(lumo::DrawTest::PEN, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        int px = 40, py = 400;
        for (int s = 1; s <= 1000; ++s) {
            const int x = 40 + (s * 2) % 400;
            const int y = 400 + static_cast<int>(std::lround(300 * std::sin(s * 0.01)));
            c.stroke(px, py, x, y);
            px = x;
            py = y;
        }
        benchmark::DoNotOptimize(c.canvasData().pixels().data());
    }
}
BENCHMARK(BM_StrokeFrame1000)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond);

// One stroke across the middle, as a player draws a line over the dish. Argument: 0 the whole
// canvas, 1 the painted part.
void BM_HandOver(benchmark::State& state) {
    auto& c = canvas(lumo::DrawTest::PEN, 3);
    c.clear();
    c.stroke(90, 250, 390, 330);
    for (auto _ : state) {
        if (state.range(0) == 0) {
            benchmark::DoNotOptimize(c.getCanvas().premultipliedRgba());
        } else {
            const lumo::DrawTest::Part part = c.getCanvasPart();
            benchmark::DoNotOptimize(part.pixels.premultipliedRgba());
        }
    }
}
BENCHMARK(BM_HandOver)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
