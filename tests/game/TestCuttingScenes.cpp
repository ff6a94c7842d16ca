#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "GameHarness.h"
#include "StationPlayer.h"
#include "engine/display/DisplayObject.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Sprite.h"
#include "game/Game.h"
#include "game/objects/maker/CutTemplete.h"
#include "game/screens/InGame.h"

using lumo::CutTemplete;

namespace {

std::vector<int> broughtIn(const GameHarness& h) {
    std::vector<int> ids;
    for (const auto& line : h.traceOf("cutFood")) ids.push_back(line["id"]);
    return ids;
}

// Plays one cutting scene from its start to its clear: the knife waits off screen and slides in,
// every ingredient comes in order, and the last cut reports the scene. The trace holds nothing of
// an earlier cutting scene.
void playScene(
    GameHarness& h, int scene, const std::vector<int>& expected,
    const std::function<void()>& watch = [] {}) {
    StationPlayer p(h);
    ASSERT_TRUE(p.waitUntil([&] { return p.traced("cutFood"); }));
    eng::DisplayObject& knife = p.object("knife");
    EXPECT_FLOAT_EQ(knife.x, 615);
    EXPECT_FLOAT_EQ(knife.y, 385);
    h.wait(0.35);
    EXPECT_FLOAT_EQ(knife.x, 415);

    std::string shotPrefix = "cut_scene" + std::to_string(scene);
    bool cutShot = false, peelShot = false;
    // The finished ingredient leaves the board 0.5 s after its last cut; the board stays empty
    // until the next one comes at 0.7 s.
    auto* bodies = dynamic_cast<eng::Sprite*>(&p.object("bodySp"));
    ASSERT_TRUE(bodies);
    size_t emptySeen = 0;
    ASSERT_TRUE(p.playBoard([&] {
        watch();
        auto finished = h.traceOf("cutDone");
        if (!finished.empty() && finished.size() < expected.size()) {
            double since = h.time() - finished.back()["t"].get<double>();
            if (since > 0.52 && since < 0.68) {
                bool empty = std::none_of(bodies->children().begin(), bodies->children().end(),
                                          [](const auto& body) { return body->visible; });
                EXPECT_TRUE(empty) << since << " s after ingredient " << finished.size();
                emptySeen = finished.size();
            }
        }
        if (!cutShot && h.traceOf("cut").size() == 5) {
            h.screenshot(shotPrefix + "_midcut.png");
            cutShot = true;
        }
        auto peels = h.traceOf("peel");
        if (!peelShot && !peels.empty() && peels.back()["hits"].get<int>() >= 28) {
            h.screenshot(shotPrefix + "_midpeel.png");
            peelShot = true;
        }
        return !h.traceOf("clearScene", {{"scene", scene}}).empty();
    })) << "scene "
        << scene << " stalled after " << broughtIn(h).size() << " ingredients";
    EXPECT_EQ(broughtIn(h), expected);
    EXPECT_EQ(emptySeen, expected.size() - 1);
    auto foods = h.traceOf("cutFood");
    auto finished = h.traceOf("cutDone");
    for (size_t i = 1; i < foods.size() && i <= finished.size(); ++i)
        EXPECT_NEAR(foods[i]["t"].get<double>() - finished[i - 1]["t"].get<double>(), 0.7, 0.02)
            << "ingredient " << i;
    // The clear comes 1 s after the last ingredient is done; the board keeps it, cut up.
    auto done = h.traceOf("cutDone");
    ASSERT_FALSE(done.empty());
    EXPECT_NEAR(h.traceOf("clearScene").front()["t"].get<double>() - done.back()["t"].get<double>(),
                1.0, 0.05);
    h.wait(0.6);
    h.screenshot(shotPrefix + "_end.png");
}

}  // namespace

TEST(CuttingScenes, JajangmyeonScenesOneAndEight) {
    GameHarness h;
    StationPlayer p(h);
    p.startDish(0);
    playScene(h, 1,
              {CutTemplete::MEAT, CutTemplete::GONION, CutTemplete::PUMPKIN, CutTemplete::CARROT,
               CutTemplete::MUSHROOM, CutTemplete::ONION, CutTemplete::GARLIC, CutTemplete::POTATO,
               CutTemplete::CABBAGE});
    ASSERT_TRUE(p.waitUntil([&] { return p.traced("scene", {{"scene", 2}}); }, 5));
    EXPECT_FALSE(h.shown("menuObjCut"));
    // Scenes 2 to 7 belong to other stations: the flow jumps from the one after the cut.
    h.clearTrace();
    h.game()->inGame()->moveScene(8);
    playScene(h, 8, {CutTemplete::JULIENNE_CUCUMBER, CutTemplete::EGG, CutTemplete::PEA});
}

TEST(CuttingScenes, TangsuyukSceneElevenBringsOnePineappleRecordBackThreeTimes) {
    GameHarness h;
    StationPlayer p(h);
    p.startDish(1);
    ASSERT_EQ(h.findAll("cutPineappleA").size(), 1u);
    auto* body = dynamic_cast<eng::MovieClip*>(h.find("cutPineappleA"));
    eng::DisplayObject* pieces = h.find("cutPineappleB");
    ASSERT_TRUE(body && pieces);
    // Each time the cut pineapple comes back it drops in whole: frame 0, upright, pieces hidden.
    size_t entries = 0;
    playScene(
        h, 11,
        {CutTemplete::MEAT, CutTemplete::CUCUMBER, CutTemplete::CARROT, CutTemplete::ONION,
         CutTemplete::PINEAPPLE, CutTemplete::CUT_PINEAPPLE, CutTemplete::CUT_PINEAPPLE,
         CutTemplete::CUT_PINEAPPLE},
        [&] {
            auto steps = h.traceOf("cutStep", {{"id", CutTemplete::CUT_PINEAPPLE}, {"step", 0}});
            if (steps.size() == entries) return;
            entries = steps.size();
            EXPECT_EQ(body->currentFrame(), 0);
            EXPECT_FLOAT_EQ(body->rotation, 0);
            EXPECT_TRUE(body->visible);
            EXPECT_FALSE(pieces->visible);
        });
    EXPECT_EQ(entries, 3u);
}
