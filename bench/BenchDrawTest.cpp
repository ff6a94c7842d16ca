// The painting canvas at 480 x 800 device pixels: one pen stamp, one eraser stamp, and a frame
// of 1,000 touch samples of a pen stroke (the bar: under 2 ms of CPU per frame).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "game/AssetEmbeds_1x.h"
#include "game/objects/common/DrawTest.h"

namespace {

lumo::DrawTest& canvas(int mode) {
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
    drawTest.setBrush(3);  // a 24-pixel dot
    return drawTest;
}

void BM_PenStamp(benchmark::State& state) {
    auto& c = canvas(lumo::DrawTest::PEN);
    int i = 0;
    for (auto _ : state) {
        c.stamp(20 + i % 440, 20 + (i / 440) % 760);
        ++i;
    }
    state.counters["brush_px"] = c.brush().width();
}
BENCHMARK(BM_PenStamp)->Unit(benchmark::kMicrosecond);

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
void BM_StrokeFrame1000(benchmark::State& state) {
    auto& c = canvas(lumo::DrawTest::PEN);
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
BENCHMARK(BM_StrokeFrame1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
