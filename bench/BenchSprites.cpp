// Sprites drawn per second through the scene graph, against a plain batched loop of the same
// quads (same texture, same matrices) straight into the painter.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/display/Image.h"
#include "engine/display/Stage.h"
#include "engine/textures/TextureAtlas.h"
#include "tests/engine/GLTestContext.h"

using namespace eng;

namespace {

constexpr int kSprites = 2000;

// Both benchmarks share this scene, so they draw the same quads. The GL context is declared first:
// it exists before the texture is made and is destroyed after the atlas and stage.
struct Fixture {
    GLTestContext gl{480, 800};
    std::shared_ptr<TextureAtlas> atlas;
    Stage stage;
    std::vector<Matrix> matrices;

    Fixture() {
        atlas = std::make_shared<TextureAtlas>(
            Texture::fromBitmapData(BitmapData(64, 64, true, 0xFFFF8040)),
            R"(<TextureAtlas><SubTexture name="s" x="0" y="0" width="32" height="32"/></TextureAtlas>)");
        for (int i = 0; i < kSprites; ++i) {
            // A holder with one image inside makes the scene graph compose two transforms per
            // sprite, 4,000 objects in all. Sprite 100 lands at x = 700 % 460 = 240 and y = 1300 %
            // 780 = 520.
            auto* holder = stage.addChild(std::make_unique<Sprite>());
            holder->setPosition(static_cast<float>(i * 7 % 460), static_cast<float>(i * 13 % 780));
            holder->rotation = i * 0.01f;
            auto* img = holder->addChild(std::make_unique<Image>(atlas->getTexture("s")));
            img->alpha = 0.8f;
            // Recorded only after the holder is placed and rotated, so the plain loop replays the
            // finished matrix without walking the tree.
            matrices.push_back(img->getTransformationMatrix(nullptr));
        }
        stage.setViewport({0, 0, 480, 800});
    }
    void finish() { gl.painter().readFramebuffer(1, 1); }  // waits for the GPU
};

Fixture& fixture() {
    // Built on the first call, which both benchmarks make before their timed loop, so setup is not
    // measured.
    static Fixture f;
    return f;
}

void BM_SceneGraph(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.gl.ok()) return state.SkipWithError("no GL context");
    for (auto _ : state) {
        f.gl.painter().beginFrame(480, 800);
        f.gl.painter().renderStage(f.stage);
        f.gl.painter().endFrame();
        // Waiting inside the timed loop charges each frame with its own GPU work instead of
        // letting it pile up into later frames.
        f.finish();
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
    state.counters["drawCalls"] = f.gl.painter().lastFrameDrawCalls();
}

void BM_PlainBatch(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.gl.ok()) return state.SkipWithError("no GL context");
    const Texture* texture = f.atlas->getTexture("s").get();
    Painter& painter = f.gl.painter();
    for (auto _ : state) {
        painter.beginFrame(480, 800);
        for (const Matrix& m : f.matrices) {
            // The matrix is set directly, leaving out the traversal; size, colour and the 0.8
            // alpha must match the fixture's images for the comparison to hold.
            painter.state().modelview = m;
            painter.drawQuad(texture, {0, 0, 32, 32}, 0xFFFFFF, 0.8f);
        }
        painter.endFrame();
        f.finish();
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
    state.counters["drawCalls"] = painter.lastFrameDrawCalls();
}

}  // namespace

BENCHMARK(BM_SceneGraph)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainBatch)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
