// One frame of the wok's meat stirring (scene 2): 36 pieces and the paddle disc stepped by the
// physics world, a finger moving the paddle every frame, and the whole scene drawn. Run it from a
// build with LUMO_BENCH=ON and no sanitizers; it reports real and CPU time per frame.
//
// Figures on the 15-core development machine (Release, load average about 30 from other builds),
// per frame:
//   input, physics and game logic alone          0.096 ms real, 0.096 ms CPU
//   the scene drawn as well (6 draw calls)       29 ms real, 2.05 ms CPU of the game's thread
//   the same, CPU of every thread                43 ms: the software rasterizer (llvmpipe)
// The physics and the stirring gesture cost a tenth of a millisecond; the rest is the software GL
// of this machine filling the 480 x 800 picture, which a phone's GPU does off the CPU.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>

#include "engine/display/DisplayObject.h"
#include "engine/display/Stage.h"
#include "engine/platform/App.h"
#include "engine/render/Painter.h"
#include "game/Game.h"
#include "game/screens/InGame.h"
#include "tests/game/GameHarness.h"
#include "tests/game/StovePlayer.h"

namespace {

constexpr float kStep = 2 * std::numbers::pi_v<float> / 24;

struct Stirring {
    std::unique_ptr<GameHarness> h;
    std::unique_ptr<StovePlayer> stove;
    float angle = 0;

    // A fresh game played to the meat, the paddle in hand.
    void start() {
        stove.reset();
        h.reset();  // one application at a time
        h = std::make_unique<GameHarness>();
        stove = std::make_unique<StovePlayer>(*h);
        StationPlayer& p = stove->station();
        p.startDish(0);
        h->wait(1.0);
        h->game()->inGame()->moveScene(2);
        stove->play([&] { return stove->toolWaiting("paddle"); });
        h->wait(0.5);
        eng::DisplayObject& paddle = p.object("paddle");
        p.grab("paddle", {paddle.pivotX, paddle.pivotY - 20});
        angle = -std::numbers::pi_v<float> / 2;
    }
    // One counted move along a circle over the wok, and the frame it ends in.
    void frame(bool draw) {
        eng::Point d{60 * (std::cos(angle + kStep) - std::cos(angle)),
                     60 * (std::sin(angle + kStep) - std::sin(angle))};
        angle += kStep;
        stove->station().moveBy(d);
        if (!draw) return;
        // Headless frames are not drawn by themselves: draw this one, and wait for the pixels.
        eng::App& app = h->app();
        app.painter().beginFrame(480, 800, 0x000000);
        app.painter().renderStage(app.stage());
        app.painter().endFrame();
        app.painter().readFramebuffer(1, 1);
    }
};

// state.range(0): 1 when the frame is drawn.
void BM_WokMeatStirringFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("LUMO_DATA_DIR", LUMO_BENCH_DATA_DIR, 0);
    Stirring s;
    s.start();
    int moves = 0;
    for (auto _ : state) {
        // The action ends at its 240th counted move: start again, untimed.
        if (moves == 230) {
            state.PauseTiming();
            s.start();
            moves = 0;
            state.ResumeTiming();
        }
        s.frame(state.range(0) == 1);
        ++moves;
    }
    state.counters["drawCalls"] = s.h->app().painter().lastFrameDrawCalls();
}
// Input, physics and game logic alone (0), then with the scene drawn (1).
BENCHMARK(BM_WokMeatStirringFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1000);
// The drawn frame with the CPU time of every thread, the software rasterizer's included.
BENCHMARK(BM_WokMeatStirringFrame)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1000)
    ->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
