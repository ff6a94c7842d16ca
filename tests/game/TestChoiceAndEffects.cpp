#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "DishPlayer.h"
#include "GameHarness.h"
#include "StationPlayer.h"
#include "StovePlayer.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "game/Assets.h"
#include "game/Game.h"
#include "game/objects/FinishedDish.h"
#include "game/objects/LumoObj.h"
#include "game/objects/TangsooObj.h"
#include "game/screens/InGame.h"

using lumo::InGame;

namespace {

class Cooking : public ::testing::Test {
  protected:
    void SetUp() override {
        h.toTitle();
        h.toCooking();
    }
    InGame& game() { return *h.game()->inGame(); }
    lumo::LumoObj& lumo() { return *game().lumo(); }
    double sceneStart(int n) {
        auto lines = h.traceOf("scene", {{"scene", n}});
        return lines.empty() ? -1 : lines.back()["t"].get<double>();
    }
    void waitUntil(double t) {
        if (t > h.time()) h.wait(t - h.time());
    }
    void choose(int kind) {
        waitUntil(sceneStart(0) + 0.6);
        h.tapOn("choicePanel" + std::to_string(kind));
        h.wait(0.9);
    }
    // Walks a station that reports through its "Done" button.
    void done(const std::string& station) {
        h.tapOn(station + "Done");
        h.wait(2.5);
    }

    GameHarness h;
};

TEST_F(Cooking, PanelTouchedWhileSlidingInIsIgnored) {
    waitUntil(sceneStart(0) + 0.35);  // past the scene fade, before the panels take touches
    h.tapOn("choicePanel0");
    h.wait(1.0);
    EXPECT_EQ(game().cScene(), 0);
    EXPECT_TRUE(h.traceOf("sound", {{"name", "SOUND_CLICK"}}).empty());
    h.tapOn("choicePanel1");
    h.wait(0.6);
    EXPECT_EQ(game().cScene(), 11);
    EXPECT_EQ(game().kind(), 1);
}

TEST_F(Cooking, TwoPanelsTouchedAtOnceCountOnce) {
    waitUntil(sceneStart(0) + 0.6);
    auto p0 = *h.bounds("choicePanel0");
    auto p1 = *h.bounds("choicePanel1");
    h.down(1, p0.x + p0.width / 2, p0.y + p0.height / 2);
    h.down(2, p1.x + p1.width / 2, p1.y + p1.height / 2);
    h.frames(1);
    h.up(1, p0.x + p0.width / 2, p0.y + p0.height / 2);
    h.up(2, p1.x + p1.width / 2, p1.y + p1.height / 2);
    h.wait(1.0);
    std::vector<int> scenes;
    for (const auto& l : h.traceOf("scene")) scenes.push_back(l["scene"]);
    EXPECT_EQ(scenes, (std::vector<int>{0, 1}));
    EXPECT_EQ(h.traceOf("sound", {{"name", "SOUND_CLICK"}}).size(), 1u);
    EXPECT_FALSE(h.shown("choice"));
}

// Scene 9: the decoration strip stays armed while the clear of the next button plays, and the
// ladle's place is covered during the scene fade; neither may react then.
TEST_F(Cooking, ClearEffectAndSceneFadeTakeTheTouches) {
    choose(0);
    game().moveScene(9);  // the road to 9 is walked in the scene-flow tests
    h.wait(0.2);
    h.tap(lumo::FinishedDish::LADLE_X, lumo::FinishedDish::LADLE_Y);  // inside the 0.3 s fade
    h.wait(0.4);
    EXPECT_FALSE(h.shown("decoMenu"));
    StationPlayer p(h);
    DishPlayer dp(p);
    ASSERT_TRUE(dp.pourSauce());
    lumo::FinishedDish& dish = dp.dish();
    dp.tapCategory(1);
    ASSERT_EQ(h.game()->inGame()->cScene(), 9);
    ASSERT_EQ(dish.toppingCount(), 1u);  // the strip works outside the effect
    h.tapOn("nextBtn");
    for (double at : {0.35, 1.0, 1.6}) {
        waitUntil(h.traceOf("clearScene").back()["t"].get<double>() + at);
        h.tapOn("decoIcon2");
        EXPECT_EQ(dish.toppingCount(), 1u) << "touch at " << at << " s reached the strip";
    }
    h.wait(1.0);
    EXPECT_EQ(game().cScene(), 10);
}

TEST_F(Cooking, ArrowBouncesEverySecondUntilStopped) {
    choose(0);
    game().moveScene(5);  // the noodle machine points at its lever
    const double t0 = sceneStart(5);
    auto* holder = static_cast<eng::Sprite*>(h.find("arrowObj"));
    ASSERT_TRUE(holder);
    auto* arrow = holder->getChildByName("arrow");
    EXPECT_TRUE(h.shown("arrowObj"));
    struct Probe {
        double at;
        float lo, hi;
    };
    // Jumps to -20 at 0, 1 and 2 s and moves to 30 in 0.5 s.
    for (Probe p : {Probe{0.25, -10, 20}, Probe{0.7, 30, 30}, Probe{1.05, -20, 0},
                    Probe{2.05, -20, 0}, Probe{2.45, 20, 30}}) {
        waitUntil(t0 + p.at);
        EXPECT_GE(arrow->y, p.lo) << p.at;
        EXPECT_LE(arrow->y, p.hi) << p.at;
    }
    waitUntil(t0 + 2.5);
    h.tapOn("lever");  // stops and hides the arrow
    waitUntil(t0 + 3.3);
    EXPECT_FLOAT_EQ(arrow->y, 30);
    EXPECT_FALSE(h.shown("arrowObj"));
}

// A stove step may point the arrow somewhere new before its last jump has landed, scene changes
// and guide messages may follow closely: each restart begins from its own first position, not
// from where the unfinished move had got to.
TEST_F(Cooking, RestartedHelpersBeginFromTheirFirstPosition) {
    choose(0);
    auto* guideBox = h.find("guideBox");
    game().showGuide(0);
    h.wait(0.4);
    game().hideGuide();
    h.wait(0.1);
    game().showGuide(1);
    h.frames(1);
    EXPECT_GT(guideBox->y, 250) << "the bubble starts 300 lower again";
    h.wait(0.4);
    EXPECT_FLOAT_EQ(guideBox->y, 0);
    auto* arrow = static_cast<eng::Sprite*>(h.find("arrowObj"))->getChildByName("arrow");
    game().showArrow(200, 300);
    h.wait(0.2);
    game().showArrow(240, 200);
    h.frames(1);
    EXPECT_LT(arrow->y, -10) << "the second play jumps back to -20";

    auto* fade = h.find("effectChange");
    game().moveScene(2);
    h.wait(0.15);
    game().moveScene(3);
    h.frames(1);
    EXPECT_GT(fade->alpha, 0.95f) << "the second change starts fully black";
    h.wait(0.35);
    EXPECT_FALSE(h.shown("effectChange"));
}

TEST_F(Cooking, ChefCelebratesThenBlinksAgain) {
    choose(1);
    EXPECT_EQ(lumo().faceFrame(), 0);
    EXPECT_TRUE(lumo().eyesBlinking());
    auto* eyes = static_cast<eng::MovieClip*>(h.find("bEyes"));
    const int frame = eyes->currentFrame();
    h.wait(0.5);
    EXPECT_NEAR(eyes->currentFrame() - frame, 12, 1);  // 24 frames a second
    // Dish kind 1 dresses the chef in frame 1.
    auto body = lumo::Assets::frames(lumo::Assets::getLumo(), "body");
    auto hair = lumo::Assets::frames(lumo::Assets::getLumo(), "hair");
    EXPECT_EQ(static_cast<eng::Image*>(h.find("body"))->texture(), body[1]);
    EXPECT_EQ(static_cast<eng::Image*>(h.find("hair"))->texture(), hair[1]);

    game().moveScene(12);
    h.wait(0.4);
    game().clearScene();
    const double t = h.traceOf("clearScene").back()["t"];
    h.wait(0.1);
    EXPECT_TRUE(lumo().faceFrame() == 2 || lumo().faceFrame() == 4);
    EXPECT_FALSE(h.shown("bEyes"));
    waitUntil(t + 2.05);
    EXPECT_EQ(lumo().faceFrame(), 0);
    EXPECT_TRUE(h.shown("bEyes"));
    EXPECT_TRUE(lumo().eyesBlinking());
}

TEST_F(Cooking, ChefStartsEveryDishAtTheSameHeight) {
    std::vector<float> startHeights;
    for (int dish = 0; dish < 3; ++dish) {
        choose(dish % 2);
        startHeights.push_back(lumo().y);  // the same time into every dish
        h.wait(0.5);                       // leave her mid-bob
        EXPECT_GT(lumo().y, -45) << "dish " << dish;
        game().moveScene(dish % 2 == 0 ? 10 : 16);
        h.wait(0.5);
        h.tapOn("replayBtn");
        h.wait(0.1);
    }
    choose(0);
    EXPECT_FLOAT_EQ(lumo().baseHeight(), -50);
    for (float y : startHeights) {
        EXPECT_NEAR(y, startHeights[0], 0.21f);  // one frame of bob, at most
        EXPECT_GE(y, -50);
        EXPECT_LE(y, -40);
    }
}

TEST_F(Cooking, ClearEffectPlaysTheSameEveryTime) {
    choose(1);
    std::vector<int> heartFrames;
    for (int run = 0; run < 2; ++run) {
        // The road to the pot is walked in the scene-flow tests.
        game().moveScene(13);
        const size_t clears = h.traceOf("clearScene").size();
        ASSERT_TRUE(StovePlayer(h).play([&] { return h.traceOf("clearScene").size() > clears; }));
        const double t = h.traceOf("clearScene").back()["t"];
        waitUntil(t + 0.2);
        EXPECT_FALSE(h.shown("clearLight"));
        EXPECT_FALSE(h.shown("clearHeart0"));
        waitUntil(t + 0.45);
        EXPECT_TRUE(h.shown("clearLight"));
        EXPECT_TRUE(h.shown("clearHeart1"));
        EXPECT_TRUE(h.shown("clearStar1"));
        EXPECT_FALSE(h.shown("clearStar0"));
        heartFrames.push_back(static_cast<eng::MovieClip*>(h.find("clearHeart0"))->currentFrame());
        if (run == 0) {
            waitUntil(t + 0.55);
            h.screenshot("clear_effect_ko.png");
        }
        waitUntil(t + 1.0);
        auto fx = *h.bounds("clearBackdrop");
        EXPECT_LE(fx.x, 5.5f);
        EXPECT_GE(fx.y + fx.height, 799.5f);
        waitUntil(t + 2.05);
        EXPECT_FALSE(h.shown("effectClear"));
        h.wait(0.4);
    }
    ASSERT_EQ(heartFrames.size(), 2u);
    EXPECT_NEAR(heartFrames[0], heartFrames[1], 1);  // taps land anywhere in a frame
    EXPECT_GT(heartFrames[0], 0);
}

TEST_F(Cooking, DecorationsByCategory) {
    choose(1);
    game().moveScene(15);
    StationPlayer p(h);
    DishPlayer dp(p);
    ASSERT_TRUE(dp.pourSauce());
    dp.tapCategory(8);  // straight onto the dish
    EXPECT_FALSE(h.shown("displayObj"));
    EXPECT_EQ(h.findAll("sesame0000").size(), 1u);
    dp.tapCategory(7);  // the platter picker
    EXPECT_TRUE(h.shown("displayObj"));
    ASSERT_TRUE(dp.pick(1));
    EXPECT_FALSE(h.shown("displayObj"));
    auto design = [&](const char* dish) {
        return static_cast<eng::MovieClip*>(
                   static_cast<eng::Sprite*>(h.find(dish))->getChildByName("dishT"))
            ->currentFrame();
    };
    EXPECT_EQ(design("tangsoo"), 1);
    EXPECT_EQ(design("jajang"), 0);
}

TEST_F(Cooking, FortunesAreShuffledAnewEachTime) {
    choose(0);
    game().moveScene(10);
    h.wait(0.5);
    std::vector<std::string> seen;
    // The cookie gives one fortune per dish, so the service is asked directly.
    for (int i = 0; i < 30; ++i) {
        game().showToast();
        seen.push_back(h.traceOf("toast").back()["text"]);
    }
    const std::set<std::string> distinct(seen.begin(), seen.end());
    EXPECT_LE(distinct.size(), 12u);
    EXPECT_GE(distinct.size(), 6u);
    bool repeated = false;
    for (size_t i = 1; i < seen.size(); ++i) repeated |= seen[i] == seen[i - 1];
    EXPECT_TRUE(repeated) << "the list is shuffled in place, so a message can come twice in a row";
}

}  // namespace
