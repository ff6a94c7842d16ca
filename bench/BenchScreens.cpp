// Frame cost of every screen of the game, drawn every frame headless: CPU ms of the logic and of
// the render submit, draw calls, each against its budget, and as a ratio to a plain batched
// frame measured in the same run. A screen is one row of kScreens: how to reach it and what the
// finger does on each measured frame.
//
//   bench_BenchScreens [--frames N] [--finish] [--shots DIR]
//
// --finish waits for the GPU after each frame (glFinish) and reports the wait apart. After the
// table, every screen's draw calls of its frame of the most: texture (atlas name, else GL name and
// size), quads, the object that began the batch and what ended it.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <numbers>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/display/DisplayObject.h"
#include "engine/platform/App.h"
#include "engine/render/Painter.h"
#include "engine/textures/Texture.h"
#include "engine/textures/TextureAtlas.h"
#include "game/Assets.h"
#include "game/Game.h"
#include "game/screens/InGame.h"
#include "tests/engine/GLTestContext.h"
#include "tests/game/DishPlayer.h"
#include "tests/game/GameHarness.h"
#include "tests/game/StationPlayer.h"
#include "tests/game/StovePlayer.h"

namespace {

constexpr double kBudgetMs = 2.0;
constexpr int kBudgetDrawCalls = 12;
constexpr int kBaselineQuads = 1000;

// The painting finger of the ending canvas, apart from the player's own.
constexpr int kPainter = 2;

void moveScenes(StationPlayer& p, std::initializer_list<int> scenes) {
    for (int scene : scenes) p.harness().game()->inGame()->moveScene(scene);
}

// Chooses the dish, jumps to its serving scene through the scenes that put the stations away,
// and pours its sauce.
void serve(StationPlayer& p, int kind) {
    p.startDish(kind);
    p.harness().wait(1.0);
    if (kind == 0)
        moveScenes(p, {9});
    else
        moveScenes(p, {12, 13, 15});
    if (!DishPlayer(p).pourSauce()) throw std::runtime_error("the sauce never came");
}

// The jajangmyeon's ending, in decoration mode.
void openDecoration(StationPlayer& p) {
    serve(p, 0);
    DishPlayer(p).next();
    p.harness().wait(2.8);
    p.harness().tapOn("decoBtn");
    p.harness().wait(0.2);
}

// A point `frame` moves along a circle of `radius` around `centre`, 24 moves a turn.
eng::Point onCircle(eng::Point centre, float radius, int frame) {
    const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(frame % 24) / 24;
    return {centre.x + radius * std::sin(a), centre.y - radius * std::cos(a)};
}

struct Screen {
    const char* name;
    std::function<void(StationPlayer&)> reach;
    // Called before each measured frame (index from 0); may be empty.
    std::function<void(StationPlayer&, int)> each;
};

const Screen kScreens[] = {
    {"title", [](StationPlayer& p) { p.harness().toTitle(); }, {}},
    {"dish choice",
     [](StationPlayer& p) {
         p.harness().toTitle();
         p.harness().toCooking();
         p.waitUntil([&] { return p.harness().shown("choicePanel0"); });
         p.harness().wait(0.6);
     },
     {}},
    {"cutting, mid-stroke",
     [](StationPlayer& p) {
         p.startDish(0);
         p.waitUntil([&] { return p.harness().shown("line") && p.harness().shown("knife"); });
         p.harness().wait(0.35);
         p.grab("knife", {45, 220});
     },
     // The held knife sweeps to and fro without lifting: the stroke stays in progress.
     [](StationPlayer& p, int frame) { p.moveBy((frame / 20) % 2 ? -3.f : 3.f, 0.f); }},
    {"wok stirring, 36 pieces",
     [](StationPlayer& p) {
         p.startDish(0);
         p.harness().wait(1.0);
         moveScenes(p, {2});
         StovePlayer stove(p.harness());
         if (!stove.play([&] { return p.traced("wokAct", {{"name", "paddle"}, {"step", 0}}); }))
             throw std::runtime_error("the paddle never came");
         if (!p.waitUntil([&] { return stove.toolWaiting("paddle"); }, 3))
             throw std::runtime_error("the paddle never waited");
         p.harness().wait(0.5);  // the gesture comes 0.3 or 0.4 s after the tool
         const eng::DisplayObject& paddle = p.object("paddle");
         p.grab("paddle", {paddle.pivotX, paddle.pivotY - 20});
     },
     // One circling move a frame; the 240th move inside the wok ends the stir, so the finger
     // holds still from the 239th on and the meat stays in play.
     [](StationPlayer& p, int frame) {
         if (frame >= 239) return;
         const eng::Point at = onCircle(p.finger() + eng::Point{0, 60}, 60, frame + 1);
         p.harness().move(1, at.x, at.y);
     }},
    {"pot frying",
     [](StationPlayer& p) {
         p.startDish(1);
         p.harness().wait(1.0);
         moveScenes(p, {12, 13});
         if (!StovePlayer(p.harness()).play([&] {
                 return p.traced("sound", {{"name", "SOUND_FRYPAN_OIL"}, {"loops", 2}});
             }))
             throw std::runtime_error("the pot never fried");
         p.harness().wait(1.0);  // the first pieces turn
     },
     {}},
    {"decorated dish, eaten",
     [](StationPlayer& p) {
         serve(p, 0);
         DishPlayer dish(p);
         dish.decorateEverything(2);
         dish.next();
         p.harness().wait(3.5);
         if (!p.harness().shown("ending")) throw std::runtime_error("no ending");
     },
     // A bite every sixth frame, walking over the noodles.
     [](StationPlayer& p, int frame) {
         if (frame % 6) return;
         const int bite = frame / 6;
         const float x = 170 + static_cast<float>(bite % 8) * 20, y = 260 + (bite / 8 % 5) * 20.f;
         p.harness().down(1, x, y);
         p.harness().frames(1);
         p.harness().up(1, x, y);
     }},
    {"ending, painting a stroke",
     [](StationPlayer& p) {
         openDecoration(p);
         p.harness().down(kPainter, 60, 200);
     },
     // The finger wanders over the canvas without lifting: one long stroke.
     [](StationPlayer& p, int frame) {
         const float x = 60 + static_cast<float>(frame * 7 % 360);
         const float y = 200 + static_cast<float>(frame / 52 % 6) * 50 + (frame % 2) * 10.f;
         p.harness().move(kPainter, x, y);
     }},
    {"ending, sticker picker",
     [](StationPlayer& p) {
         openDecoration(p);
         p.harness().tapOn("stickerBtn");
         p.harness().wait(0.6);
     },
     {}},
    {"exit popup",
     [](StationPlayer& p) {
         p.harness().toTitle();
         p.harness().back();
         p.harness().wait(0.6);
     },
     {}},
};

struct Row {
    std::string name;
    double logicMs = 0, renderMs = 0, gpuMs = 0, worstMs = 0;
    int drawCalls = 0, quads = 0, binds = 0, breaks = 0;
    double uploads = 0;
    bool reached = true;
    std::vector<std::string> batches;  // of the frame of the most draw calls, described
};

// The game's atlases by GL texture, those of them uploaded now.
std::vector<std::pair<unsigned, std::string>> atlasTextures() {
    using lumo::Assets;
    const std::pair<const char*, eng::TextureAtlas* (*)()> atlases[] = {
        {"commons", Assets::getCommons}, {"game1", Assets::getAtlas},
        {"game2", Assets::getAtlas2},    {"game3", Assets::getAtlas3},
        {"icon", Assets::getAtlasIcon},  {"deco", Assets::getAtlasDeco},
        {"char", Assets::getLumo},       {"bg", Assets::getBg},
        {"adfree", Assets::getAdfree},   {"sticker", Assets::getStickerSheet}};
    std::vector<std::pair<unsigned, std::string>> out;
    for (const auto& [name, get] : atlases) {
        const eng::TextureAtlas* atlas = get();
        eng::TextureBase* base = atlas && atlas->texture() ? atlas->texture()->base() : nullptr;
        if (base && base->uploaded()) out.emplace_back(base->glTexture(), name);
    }
    return out;
}

std::vector<std::string> describe(const eng::FrameStats& stats) {
    const auto atlases = atlasTextures();
    std::vector<std::string> out;
    for (const eng::FrameBatch& b : stats.batches) {
        char texture[64];
        auto atlas = std::find_if(atlases.begin(), atlases.end(),
                                  [&](const auto& a) { return a.first == b.texture; });
        if (atlas != atlases.end())
            std::snprintf(texture, sizeof texture, "atlas %s", atlas->second.c_str());
        else if (b.width == 0)
            std::snprintf(texture, sizeof texture, "solid colour");
        else
            std::snprintf(texture, sizeof texture, "texture %u (%dx%d)", b.texture, b.width,
                          b.height);
        char line[256];
        std::snprintf(line, sizeof line, "%s, %d quads, from \"%s\", ended by %s", texture, b.quads,
                      b.object.c_str(), eng::batchBreakName(b.ended));
        out.emplace_back(line);
    }
    return out;
}

double mean(const std::vector<double>& v) {
    return v.empty() ? 0 : std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
}

std::string fileName(const std::string& screen) {
    std::string out;
    for (char c : screen)
        if (std::isalnum(static_cast<unsigned char>(c)))
            out += c;
        else if (!out.empty() && out.back() != '-')
            out += '-';
    return out + ".png";
}

Row measure(const Screen& screen, int frames, bool finish, const std::string& shots) {
    Row row;
    row.name = screen.name;
    GameHarness::Options options;
    options.drawEveryFrame = true;
    options.finishFrames = finish;
    GameHarness h(options);
    StationPlayer player(h);
    try {
        screen.reach(player);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: not reached (%s)\n", screen.name, e.what());
        row.reached = false;
        return row;
    }
    std::vector<double> logic, render, gpu;
    for (int i = 0; i < frames; ++i) {
        if (screen.each) screen.each(player, i);
        h.frames(1);
        const eng::FrameStats& s = h.app().lastFrameStats();
        logic.push_back(s.logicMs);
        render.push_back(s.renderMs);
        gpu.push_back(s.gpuWaitMs);
        row.worstMs = std::max(row.worstMs, s.logicMs + s.renderMs);
        // The frame of the most draw calls is the one described (its first, when several are).
        if (s.drawCalls > row.drawCalls || i == 0)
            row.batches = describe(h.app().painter().lastFrameStats());
        row.drawCalls = std::max(row.drawCalls, s.drawCalls);
        row.quads = std::max(row.quads, s.quads);
        row.binds = std::max(row.binds, s.textureBinds);
        row.breaks = std::max(row.breaks, s.batchBreaks());
        row.uploads += s.textureUploads / static_cast<double>(frames);
    }
    if (!shots.empty())
        h.app().captureFrame().savePng(
            (std::filesystem::path(shots) / fileName(row.name)).string());
    row.logicMs = mean(logic);
    row.renderMs = mean(render);
    row.gpuMs = mean(gpu);
    return row;
}

// The plain batch: kBaselineQuads quads of one texture straight into the painter, one draw call.
double baselineMs(int frames, bool finish) {
    GLTestContext gl{480, 800};
    if (!gl.ok()) return 0;
    auto texture = eng::Texture::fromBitmapData(eng::BitmapData(64, 64, true, 0xFFFF8040));
    eng::Painter& painter = gl.painter();
    std::vector<double> ms;
    for (int f = 0; f < frames + 10; ++f) {
        const auto start = std::chrono::steady_clock::now();
        painter.beginFrame(480, 800);
        for (int i = 0; i < kBaselineQuads; ++i) {
            painter.state().modelview = eng::Matrix::translation(static_cast<float>(i * 7 % 460),
                                                                 static_cast<float>(i * 13 % 780));
            painter.drawQuad(texture.get(), {0, 0, 32, 32}, 0xFFFFFF, 0.8f);
        }
        painter.endFrame();
        const auto end = std::chrono::steady_clock::now();
        if (finish) painter.finish();
        if (f >= 10) ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    return mean(ms);
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 240;
    bool finish = false;
    std::string shots;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--frames") && i + 1 < argc)
            frames = std::max(10, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--finish"))
            finish = true;
        else if (!std::strcmp(argv[i], "--shots") && i + 1 < argc)
            shots = argv[++i];
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("LUMO_DATA_DIR", LUMO_BENCH_DATA_DIR, 0);

    if (!shots.empty()) std::filesystem::create_directories(shots);
    std::vector<Row> rows;
    for (const Screen& screen : kScreens) rows.push_back(measure(screen, frames, finish, shots));
    const double base = baselineMs(frames, finish);

    std::printf(
        "%d frames a screen, drawn every frame%s; baseline: %d quads in one batch = %.3f ms\n",
        frames, finish ? ", GPU awaited" : "", kBaselineQuads, base);
    std::printf(
        "| screen | logic ms | render ms | CPU ms | x baseline | worst ms |%s draws | quads "
        "| binds | breaks | uploads/frame | budget |\n",
        finish ? " GPU wait ms |" : "");
    std::printf("|---|---|---|---|---|---|%s---|---|---|---|---|---|\n", finish ? "---|" : "");
    bool allWithin = true;
    for (const Row& r : rows) {
        if (!r.reached) {
            std::printf("| %s | not reached |\n", r.name.c_str());
            allWithin = false;
            continue;
        }
        const double cpu = r.logicMs + r.renderMs;
        const bool within = cpu <= kBudgetMs && r.drawCalls <= kBudgetDrawCalls;
        allWithin = allWithin && within;
        char gpu[32] = "";
        if (finish) std::snprintf(gpu, sizeof gpu, " %.3f |", r.gpuMs);
        std::printf("| %s | %.3f | %.3f | %.3f | %.2f | %.3f |%s %d | %d | %d | %d | %.2f | %s |\n",
                    r.name.c_str(), r.logicMs, r.renderMs, cpu, base > 0 ? cpu / base : 0,
                    r.worstMs, gpu, r.drawCalls, r.quads, r.binds, r.breaks, r.uploads,
                    within ? "within" : "OVER");
    }
    std::printf("budget: at most %.1f ms CPU a frame (mean) and %d draw calls on any screen\n",
                kBudgetMs, kBudgetDrawCalls);
    for (const Row& r : rows) {
        if (!r.reached) continue;
        std::printf("\n%s, draw calls of its frame of the most:\n", r.name.c_str());
        for (size_t i = 0; i < r.batches.size(); ++i)
            std::printf("  %2zu. %s\n", i + 1, r.batches[i].c_str());
    }
    return allWithin ? 0 : 1;
}
