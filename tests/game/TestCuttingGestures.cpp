#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "DifferingPixels.h"
#include "GameHarness.h"
#include "StationPlayer.h"
#include "engine/display/DisplayObject.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Sprite.h"
#include "engine/platform/App.h"
#include "engine/textures/BitmapData.h"
#include "engine/textures/RenderTexture.h"
#include "game/Game.h"
#include "game/objects/maker/CutTemplete.h"
#include "game/screens/InGame.h"

using lumo::CutTemplete;

namespace {

size_t cutsOf(const GameHarness& h, int id, const char* action = "cut") {
    return h.traceOf("cut", {{"id", id}, {"action", action}}).size();
}

// A cutting scene started the way the flow starts it: scene 1 or 11 by choosing the dish, scene 8
// by playing scene 1 and jumping from the scene after it (the stations between are not the
// board's).
void startScene(StationPlayer& p, int scene) {
    p.startDish(scene == 11 ? 1 : 0);
    if (scene != 8) return;
    ASSERT_TRUE(p.playBoard([&] { return p.traced("scene", {{"scene", 2}}); }));
    p.harness().clearTrace();
    p.harness().game()->inGame()->moveScene(8);
}

// Plays the board up to the entry of an ingredient's step.
void playTo(StationPlayer& p, int id, int step) {
    ASSERT_TRUE(p.playBoard([&] {
        return p.traced("cutStep", {{"id", id}, {"step", step}});
    })) << "never reached step "
        << step << " of " << id;
}

// Waits for the step's guide line and the knife at rest on its angle.
void waitForLine(StationPlayer& p) {
    ASSERT_TRUE(p.waitUntil([&] { return p.harness().shown("line"); }));
    p.harness().wait(0.35);
}

// The knife held by its handle with its hot spot `aside` units right of the line's dashes (in
// the line's own turn), not armed.
void holdKnifeOnLine(StationPlayer& p, float aside = 0) {
    eng::DisplayObject& line = p.object("line");
    eng::Rectangle r = line.getBounds(&line);
    p.grab("knife", {45, 220});
    p.bringHotSpotTo("knife", p.onScreen("line", {line.pivotX + aside, r.height / 2}));
    p.release();
    p.grab("knife", {45, 220});
}

enum class Op { Arm, Stroke, Aim, Aside, Lift };
struct Step {
    Op op;
    float units = 0;
};

struct KnifeCase {
    const char* name;
    std::vector<Step> steps;
    size_t cuts;
};

// Listings show the case by its name, not its raw bytes.
void PrintTo(const KnifeCase& c, std::ostream* out) {
    *out << c.name;
}

void run(StationPlayer& p, const Step& s) {
    eng::DisplayObject& line = p.object("line");
    eng::Rectangle r = line.getBounds(&line);
    float middleX = p.onScreen("line", {line.pivotX, r.height / 2}).x;
    switch (s.op) {
        case Op::Arm:
            p.moveBy(0, -s.units);
            break;
        case Op::Stroke:
            p.moveBy(0, s.units);
            break;
        case Op::Aim:  // sideways back onto the line, which moved after a cut
            p.moveBy(middleX - p.hotSpot("knife").x, 0);
            break;
        case Op::Aside:
            p.moveBy(middleX - 60 - p.hotSpot("knife").x, 0);
            break;
        case Op::Lift:
            p.release();
            p.grab("knife", {45, 220});
            break;
    }
}

class KnifeStrokes : public ::testing::TestWithParam<KnifeCase> {};

// The first meat of scene 1: knife step 0 on a line that moves 26 left after each cut.
TEST_P(KnifeStrokes, CutOnlyAfterArmingWithAQualifyingMoveOverTheLine) {
    GameHarness h;
    StationPlayer p(h);
    startScene(p, 1);
    waitForLine(p);
    holdKnifeOnLine(p);
    for (const Step& s : GetParam().steps) run(p, s);
    p.release();
    EXPECT_EQ(cutsOf(h, CutTemplete::MEAT), GetParam().cuts);
}

INSTANTIATE_TEST_SUITE_P(
    Table, KnifeStrokes,
    ::testing::Values(
        KnifeCase{"DownWithoutArming", {{Op::Stroke, 6}}, 0},
        KnifeCase{"ArmThenDown", {{Op::Arm, 4}, {Op::Stroke, 6}}, 1},
        KnifeCase{
            "HoldingOnAfterACut",
            {{Op::Arm, 4}, {Op::Stroke, 6}, {Op::Aim}, {Op::Stroke, 6}, {Op::Aim}, {Op::Stroke, 6}},
            1},
        KnifeCase{"UpwardReArms",
                  {{Op::Arm, 4}, {Op::Stroke, 6}, {Op::Aim}, {Op::Arm, 4}, {Op::Stroke, 6}},
                  2},
        KnifeCase{"LiftingDisarms", {{Op::Arm, 4}, {Op::Lift}, {Op::Stroke, 6}}, 0},
        KnifeCase{"ExactlyTwoUnits", {{Op::Arm, 4}, {Op::Stroke, 2}}, 0},
        KnifeCase{"TwoAndAHalfUnits", {{Op::Arm, 4}, {Op::Stroke, 2.5f}}, 1},
        KnifeCase{"SlowMoveKeepsArmed", {{Op::Arm, 4}, {Op::Stroke, 2}, {Op::Stroke, 3}}, 1},
        KnifeCase{"BesideTheLine", {{Op::Aside}, {Op::Arm, 4}, {Op::Stroke, 6}}, 0},
        KnifeCase{"BesideKeepsArmed",
                  {{Op::Arm, 4}, {Op::Aside}, {Op::Stroke, 6}, {Op::Aim}, {Op::Stroke, 6}},
                  1}),
    [](const auto& info) { return std::string(info.param.name); });

// The second step of the cut pineapple turns line and knife to -90: while the knife turns, the
// upright rule still holds; once past -1.5 radians only left-then-right strokes cut.
TEST(KnifeTurned, RuleSwitchesAsTheKnifePassesMinusOnePointFiveRadians) {
    for (bool duringTurn : {true, false}) {
        SCOPED_TRACE(duringTurn ? "during the turn" : "after the turn");
        GameHarness h;
        StationPlayer p(h);
        startScene(p, 11);
        playTo(p, CutTemplete::CUT_PINEAPPLE, 1);
        ASSERT_TRUE(p.waitUntil([&] { return h.shown("line"); }));
        if (!duringTurn) h.wait(0.3);
        holdKnifeOnLine(p);
        eng::DisplayObject& knife = p.object("knife");
        size_t before = cutsOf(h, CutTemplete::CUT_PINEAPPLE);
        if (duringTurn) {
            ASSERT_GT(knife.rotation, -1.5f);
            p.moveBy(0, -4);
            p.moveBy(0, 6);
            EXPECT_EQ(cutsOf(h, CutTemplete::CUT_PINEAPPLE), before + 1);
        } else {
            EXPECT_NEAR(knife.rotation, -std::numbers::pi_v<float> / 2, 1e-4);
            p.moveBy(0, -4);
            p.moveBy(0, 6);
            EXPECT_EQ(cutsOf(h, CutTemplete::CUT_PINEAPPLE), before);
            p.moveBy(-4, 0);
            p.moveBy(6, 0);
            EXPECT_EQ(cutsOf(h, CutTemplete::CUT_PINEAPPLE), before + 1);
        }
        p.release();
    }
}

// A cut in the very frame the -90 line appears, before the knife has begun its turn, ends the
// step: the knife must still come back upright and not finish the turn on its own.
TEST(KnifeTurned, ACutBeforeTheTurnBeginsStillTurnsTheKnifeBack) {
    GameHarness h;
    StationPlayer p(h);
    startScene(p, 11);
    playTo(p, CutTemplete::CUT_PINEAPPLE, 1);
    ASSERT_FALSE(h.shown("line"));
    p.grab("knife", {45, 220});
    p.bringHotSpotTo("knife", {230, 436});  // where the turned line will lie
    p.moveBy(0, -4);
    ASSERT_TRUE(p.waitUntil([&] { return h.shown("line"); }));
    size_t before = cutsOf(h, CutTemplete::CUT_PINEAPPLE);
    p.moveBy(0, 12);
    p.release();
    ASSERT_EQ(cutsOf(h, CutTemplete::CUT_PINEAPPLE), before + 1);
    h.wait(0.5);
    EXPECT_NEAR(p.object("knife").rotation, 0, 1e-4);
}

TEST(KnifeTurned, AtFiftyFiveDegreesDownwardStrokesCut) {
    GameHarness h;
    StationPlayer p(h);
    startScene(p, 8);
    waitForLine(p);
    EXPECT_NEAR(p.object("knife").rotation, 55 * std::numbers::pi_v<float> / 180, 1e-4);
    holdKnifeOnLine(p);
    p.moveBy(-4, 0);
    p.moveBy(6, 0);
    EXPECT_EQ(cutsOf(h, CutTemplete::JULIENNE_CUCUMBER), 0u);
    p.moveBy(0, -4);
    p.moveBy(0, 6);
    EXPECT_EQ(cutsOf(h, CutTemplete::JULIENNE_CUCUMBER), 1u);
}

// Pixels of the skin canvas that are fully erased.
int clearedPixels(StationPlayer& p) {
    auto* skin = dynamic_cast<eng::Image*>(&p.object("skinImg"));
    // The skin picture always shows the skin canvas.
    auto canvas = std::static_pointer_cast<eng::RenderTexture>(skin->texture());
    eng::BitmapData pixels = canvas->toBitmapData();
    int cleared = 0;
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x) cleared += (pixels.getPixel32(x, y) >> 24) == 0;
    return cleared;
}

TEST(Peeler, FollowsEveryMoveButErasesAndCountsOnlyDownward) {
    GameHarness h;
    StationPlayer p(h);
    startScene(p, 1);
    playTo(p, CutTemplete::POTATO, -1);
    ASSERT_TRUE(p.waitUntil([&] { return p.object("skinImg").alpha >= 1; }));
    const int skinPixels = [&] {
        auto* skin = dynamic_cast<eng::Image*>(&p.object("skinImg"));
        return static_cast<int>(skin->quadWidth() * skin->quadHeight());
    }();
    const int start = clearedPixels(p);
    ASSERT_LT(start, skinPixels / 2);

    eng::DisplayObject& peeler = p.object("peeler");
    p.grab("peeler");
    eng::Point skinTopLeft = p.onScreen("skinImg", {0, 0});
    p.bringHotSpotTo("peeler", skinTopLeft + eng::Point{40, 30});
    const eng::Point before{peeler.x, peeler.y};
    p.moveBy(0, -10);
    p.moveBy(15, 0);
    p.moveBy(-5, -3);
    EXPECT_FLOAT_EQ(peeler.x, before.x + 10);
    EXPECT_FLOAT_EQ(peeler.y, before.y - 13);
    EXPECT_EQ(clearedPixels(p), start);
    EXPECT_FALSE(p.traced("peel"));

    p.moveBy(0, 5);
    EXPECT_GT(clearedPixels(p), start + 1000);  // one 70 x 20 patch
    ASSERT_TRUE(p.traced("peel"));
    p.release();

    // Sweeping on: peeling ends at 54 of the 64 points and the rest of the skin goes at once.
    ASSERT_TRUE(p.peelOver("peeler", "skinImg", [&] { return !peeler.touchable; }));
    int hits = h.traceOf("peel").back()["hits"];
    EXPECT_GE(hits, 54);
    EXPECT_LT(hits, 64);
    EXPECT_EQ(clearedPixels(p), skinPixels);
    h.wait(0.3);
    EXPECT_FLOAT_EQ(peeler.alpha, 0);
    EXPECT_FALSE(p.traced("cutStep", {{"id", CutTemplete::POTATO}, {"step", 0}}));
    h.wait(0.25);
    EXPECT_TRUE(p.traced("cutStep", {{"id", CutTemplete::POTATO}, {"step", 0}}));
}

// The faded knife of a tap or peel step still takes touches: wherever a finger leaves it, the
// next knife step finds it at its rest place.
TEST(KnifeAway, DraggedWhileFadedItIsBackAtRestForTheNextKnifeStep) {
    GameHarness h;
    StationPlayer p(h);
    startScene(p, 1);
    playTo(p, CutTemplete::GARLIC, 0);
    h.wait(0.25);
    eng::DisplayObject& knife = p.object("knife");
    ASSERT_FLOAT_EQ(knife.alpha, 0);
    p.grab("knife", {45, 220});
    p.moveBy(-40, -100);
    p.moveBy(0, -100);
    p.release();
    ASSERT_FLOAT_EQ(knife.y, 185);
    playTo(p, CutTemplete::POTATO, -1);
    h.wait(0.3);
    p.grab("knife", {45, 220});
    p.moveBy(-120, 60);
    p.release();
    playTo(p, CutTemplete::POTATO, 0);
    ASSERT_TRUE(p.waitUntil([&] { return h.shown("line"); }));
    EXPECT_FLOAT_EQ(knife.x, 415);
    EXPECT_FLOAT_EQ(knife.y, 385);
    EXPECT_FLOAT_EQ(knife.alpha, 1);
}

// A tool let go with its hot spot off the screen (past the banner, or any edge) could never be
// taken again, and its step would wait forever: it glides back. Let go on the screen, it stays.
TEST(KnifeAway, LetGoOffTheScreenItComesBackAndTheBoardPlaysOn) {
    GameHarness h;
    StationPlayer p(h);
    startScene(p, 1);
    waitForLine(p);
    eng::DisplayObject& knife = p.object("knife");
    struct Case {
        float dx, dy;
        bool back;
    };
    for (const Case& c : {Case{-330, 440, true}, Case{-460, 0, true}, Case{0, -420, true},
                          Case{-200, 250, false}}) {
        const eng::Point home{knife.x, knife.y};
        p.grab("knife", {45, 40});
        p.moveBy(c.dx / 2, c.dy / 2);
        p.moveBy(c.dx / 2, c.dy / 2);
        p.release();
        h.wait(0.4);
        if (c.back) {
            EXPECT_FLOAT_EQ(knife.x, 415) << c.dx << "," << c.dy;
            EXPECT_FLOAT_EQ(knife.y, 385) << c.dx << "," << c.dy;
        } else {
            EXPECT_FLOAT_EQ(knife.x, home.x + c.dx);
            EXPECT_FLOAT_EQ(knife.y, home.y + c.dy);
        }
    }
    EXPECT_TRUE(p.playBoard([&] { return p.traced("scene", {{"scene", 2}}); }));
}

TEST(Taps, ATapCountsWhileTheBodyStillDropsIn) {
    GameHarness h;
    StationPlayer p(h);
    startScene(p, 8);
    ASSERT_TRUE(p.playBoard([&] { return p.traced("cutFood", {{"id", CutTemplete::EGG}}); }));
    auto* egg = dynamic_cast<eng::MovieClip*>(&p.object("breakEgg"));
    ASSERT_TRUE(egg);
    EXPECT_LT(egg->alpha, 1);
    EXPECT_LT(egg->y, 440);
    eng::Point at = p.centre("breakEgg");
    h.tap(at.x, at.y);
    EXPECT_EQ(cutsOf(h, CutTemplete::EGG, "tap"), 1u);
    EXPECT_EQ(egg->currentFrame(), 1);
    // Tapped through before its hint is due: the hint of the finished step never comes.
    h.tap(at.x, at.y);
    h.tap(at.x, at.y);
    ASSERT_EQ(cutsOf(h, CutTemplete::EGG, "tap"), 3u);
    ASSERT_TRUE(p.waitUntil([&] { return h.shown("line"); }, 1));
    EXPECT_FALSE(h.shown("touchArrow"));
}

TEST(Taps, TheSingleCutOfThePeaHidesTheLineAtOnce) {
    GameHarness h;
    StationPlayer p(h);
    startScene(p, 8);
    playTo(p, CutTemplete::PEA, 0);
    waitForLine(p);
    holdKnifeOnLine(p);
    eng::Point spot = p.hotSpot("knife");
    p.moveBy(0, -4);
    p.moveBy(0, 6);
    ASSERT_EQ(cutsOf(h, CutTemplete::PEA), 1u);
    EXPECT_FALSE(h.shown("line"));
    // Sawing on at the same spot before the tap step starts cuts nothing.
    p.bringHotSpotTo("knife", spot);
    p.moveBy(0, -4);
    p.moveBy(0, 6);
    p.release();
    EXPECT_EQ(cutsOf(h, CutTemplete::PEA), 1u);
    EXPECT_FALSE(p.traced("cutStep", {{"id", CutTemplete::PEA}, {"step", 1}}));
    h.wait(0.3);
    ASSERT_TRUE(p.traced("cutStep", {{"id", CutTemplete::PEA}, {"step", 1}}));
    // Its taps tapped through before their hint is due: no hint comes for the finished pea.
    // Its left end: the knife, left over the middle, still takes touches while it fades away.
    eng::Point at = p.onScreen("pea", {15, 120});
    ASSERT_EQ(p.underFinger(at), "pea");
    for (int i = 0; i < 3; ++i) h.tap(at.x, at.y);
    ASSERT_TRUE(p.traced("cutDone", {{"id", CutTemplete::PEA}}));
    h.wait(0.4);
    EXPECT_FALSE(h.shown("touchArrow"));
}

}  // namespace
namespace {

// A stroke counts a fingertip's width either side of the dashes (about 48 units across), for
// upright and turned lines alike; further off it is beside the line.
struct OffsetCase {
    const char* name;
    int scene;
    float aside;  // units right of the dashes, in the line's own turn
    size_t cuts;
};

void PrintTo(const OffsetCase& c, std::ostream* out) {
    *out << c.name;
}

class KnifeOffsets : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(KnifeOffsets, AStrokeCountsWithinAFingertipOfTheDashes) {
    const OffsetCase& c = GetParam();
    GameHarness h;
    StationPlayer p(h);
    startScene(p, c.scene);
    waitForLine(p);
    const int id = c.scene == 1 ? CutTemplete::MEAT : CutTemplete::JULIENNE_CUCUMBER;
    holdKnifeOnLine(p, c.aside);
    p.moveBy(0, -4);
    p.moveBy(0, 6);
    p.release();
    EXPECT_EQ(cutsOf(h, id), c.cuts);
}

INSTANTIATE_TEST_SUITE_P(
    Table, KnifeOffsets,
    ::testing::Values(OffsetCase{"FarLeft", 1, -34, 0}, OffsetCase{"Left20", 1, -20, 1},
                      OffsetCase{"Left10", 1, -10, 1}, OffsetCase{"OnTheDashes", 1, 0, 1},
                      OffsetCase{"Right10", 1, 10, 1}, OffsetCase{"Right20", 1, 20, 1},
                      OffsetCase{"FarRight", 1, 34, 0}, OffsetCase{"TurnedLeft18", 8, -18, 1},
                      OffsetCase{"TurnedRight18", 8, 18, 1},
                      OffsetCase{"TurnedFarRight", 8, 36, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The bouncing picture inside the hint arrow.
float arrowBounce(StationPlayer& p) {
    for (eng::DisplayObject* o : p.harness().findAll("arrow"))
        if (dynamic_cast<eng::Image*>(o)) return o->y;
    throw std::runtime_error("no hint arrow");
}

// The dish's first knife step shows the saw: each bounce of the hint arrow first pulls back
// against the cut, then strokes. Later knife steps bounce only along the cut.
TEST(KnifeHint, TheDishsFirstKnifeStepShowsTheSawMotionOnly) {
    GameHarness h;
    StationPlayer p(h);
    startScene(p, 1);
    waitForLine(p);
    auto lowestAndHighest = [&] {
        float low = 1e9f, high = -1e9f;
        for (int i = 0; i < 80; ++i) {
            low = std::min(low, arrowBounce(p));
            high = std::max(high, arrowBounce(p));
            h.frames(1);
        }
        return std::pair{low, high};
    };
    ASSERT_EQ(h.traceOf("sawHint").size(), 1u);
    EXPECT_EQ(h.traceOf("sawHint")[0]["id"], CutTemplete::MEAT);
    ASSERT_TRUE(h.shown("arrow"));
    auto [low, high] = lowestAndHighest();
    EXPECT_LT(low, -35) << "pulls back first";
    EXPECT_GT(high, 25) << "then strokes";
    h.screenshot("cut_saw_hint_ko.png");
    playTo(p, CutTemplete::GONION, 0);
    waitForLine(p);
    ASSERT_TRUE(h.shown("arrow"));
    std::tie(low, high) = lowestAndHighest();
    EXPECT_GE(low, -20.01f);
    EXPECT_GT(high, 25);
    EXPECT_EQ(h.traceOf("sawHint").size(), 1u);
}

// The julienne cucumber's hint arrow lies beside the knife at rest, not on its red handle, and
// it is drawn over the knife wherever the player left it (its second step).
TEST(KnifeHint, TheCucumbersArrowIsSeenBesideAndOverTheKnife) {
    GameHarness h;
    StationPlayer p(h);
    startScene(p, 8);
    for (int step : {0, 1}) {
        if (step == 1) playTo(p, CutTemplete::JULIENNE_CUCUMBER, 1);
        waitForLine(p);
        ASSERT_TRUE(h.shown("arrow"));
        if (step == 0) h.screenshot("cut_cucumber_hint_ko.png");
        eng::DisplayObject& arrow = p.object("arrow");
        eng::DisplayObject& knife = p.object("knife");
        for (int sample = 0; sample < 6; ++sample) {
            h.wait(0.2);
            const eng::BitmapData all = h.app().captureFrame();
            arrow.visible = false;
            const eng::BitmapData noArrow = h.app().captureFrame();
            knife.visible = false;
            const eng::BitmapData bare = h.app().captureFrame();
            arrow.visible = true;
            const eng::BitmapData arrowAlone = h.app().captureFrame();
            knife.visible = true;
            const std::vector<bool> seen = differingPixels(all, noArrow);
            const std::vector<bool> whole = differingPixels(arrowAlone, bare);
            const std::vector<bool> knifePixels = differingPixels(noArrow, bare);
            size_t a = 0, alone = 0, onKnife = 0;
            for (size_t i = 0; i < seen.size(); ++i) {
                a += seen[i];
                alone += whole[i];
                onKnife += seen[i] && knifePixels[i];
            }
            ASSERT_GT(alone, 500u) << "step " << step;
            EXPECT_GE(a * 100, alone * 95) << "step " << step << ", sample " << sample;
            if (step == 0) {
                EXPECT_LT(onKnife, a / 10) << "at rest, sample " << sample;
            }
        }
    }
}

}  // namespace
