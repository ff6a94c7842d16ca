// Per-frame cost of a juggler carrying 1,000 running tweens (each moving, scaling and fading).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/animation/Juggler.h"
#include "engine/display/Quad.h"

using namespace eng;

namespace {

void BM_Juggler1000Tweens(benchmark::State& state) {
    std::vector<std::unique_ptr<Quad>> quads;
    Juggler juggler;
    // Every target lives in quads, declared before the juggler so it outlives the tweens pointing
    // at it.
    for (int i = 0; i < 1000; ++i) {
        quads.push_back(std::make_unique<Quad>(10, 10));
        // The huge duration keeps each tween running for the whole benchmark, and i % 15 spreads
        // the work over all the easing curves.
        juggler.tween(quads.back().get(), 1e9, static_cast<Ease>(i % 15))
            .moveTo(100, 200)
            .scaleTo(2)
            .fadeTo(0);
    }
    for (auto _ : state) juggler.advanceTime(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * 1000);
}

void BM_Juggler1000DelayedCallsRescheduled(benchmark::State& state) {
    Juggler juggler;
    int runs = 0;
    // Each run queues a copy of itself; calls added during a pass wait for the next one, so every
    // timed advance runs 1,000 calls rather than looping forever.
    std::function<void()> again = [&] {
        ++runs;
        juggler.delayCall(1.0 / 60, again);
    };
    for (int i = 0; i < 1000; ++i) juggler.delayCall(1.0 / 60, again);
    for (auto _ : state) juggler.advanceTime(1.0 / 60);
    state.SetItemsProcessed(runs);
}

}  // namespace

BENCHMARK(BM_Juggler1000Tweens)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Juggler1000DelayedCallsRescheduled)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
