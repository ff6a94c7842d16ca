// Reading a version-check answer, as the frame that receives it does: a normal answer, and a
// hostile 7.3 MB one with 28,000 house ads and as many exit icons. Run from a Release build with
// LUMO_BENCH=ON; it reports time per answer read.
//
// On the 15-core development machine (Release, other builds running): the default-sized answer
// 0.04 ms; the 7.3 MB one 13 ms, where reading every entry took 179 ms in the frame that got it
// (the lists are cut to 8 icons and 100 entries by a byte scan before the parse).
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "game/net/VersionCheckResult.h"

namespace {

std::string answerWith(int entries) {
    nlohmann::json ads = nlohmann::json::array(), icons = nlohmann::json::array();
    for (int i = 0; i < entries; ++i) {
        const std::string n = std::to_string(i);
        ads.push_back({{"code", "M" + n},
                       {"url", "market://details?id=air.com.zem.Game" + n},
                       {"img", "banner_" + n + ".png"},
                       {"title", "게임 " + n},
                       {"title_e", "Game " + n},
                       {"score", "1"}});
        icons.push_back({{"thumbnail", "/minigame/exit_icon/icon_" + n + ".png"},
                         {"code", "M" + n},
                         {"url", "market://details?id=air.com.zem.Game" + n}});
    }
    return nlohmann::json{{"result",
                           {{"version", "1.0"},
                            {"housead_list", ads},
                            {"housead_path", "https://example.com/minigame/housead/"},
                            {"admob_exit_house", icons},
                            {"banner_pos", "B"}}}}
        .dump();
}

void readAnswer(benchmark::State& state) {
    const std::string text = answerWith(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(lumo::VersionCheckResult::fromAnswer(text));
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(readAnswer)->Arg(4)->Arg(28000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
