#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "StationPlayer.h"
#include "StovePlayer.h"
#include "engine/display/DisplayObject.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Sprite.h"
#include "game/Game.h"
#include "game/objects/FrypanObj.h"
#include "game/objects/maker/PhisicsWorld.h"
#include "game/screens/InGame.h"

namespace {

constexpr float kDeg = std::numbers::pi_v<float> / 180;

std::vector<std::string> actions(const GameHarness& h) {
    std::vector<std::string> out;
    for (const auto& line : h.traceOf("wokAct", {{"step", 0}})) out.push_back(line["name"]);
    return out;
}

size_t sounds(const GameHarness& h, const char* name) {
    return h.traceOf("sound", {{"name", name}}).size();
}

size_t hooks(const GameHarness& h) {
    return sounds(h, "SOUND_HOOK_IN") + sounds(h, "SOUND_HOOK_OUT");
}

eng::MovieClip& clipNamed(StationPlayer& p, const std::string& name) {
    auto* clip = dynamic_cast<eng::MovieClip*>(&p.object(name));
    if (!clip) throw std::runtime_error(name + " is no frame animation");
    return *clip;
}

std::vector<eng::DisplayObject*> meat(const GameHarness& h) {
    return h.findAll("mMeat");
}

// The wok's pictures that show at this moment, the wok itself left out.
std::vector<std::string> wokShows(GameHarness& h) {
    std::vector<std::string> out;
    auto* wok = dynamic_cast<eng::Sprite*>(h.find("frypanObj"));
    for (const auto& child : wok->children())
        if (child->visible && child->name != "body" && child->name != "bodyB" &&
            child->name != "dishObj" && child->name != "phisicsWorld")
            out.push_back(child->name);
    return out;
}

bool traced(const GameHarness& h, const std::string& action, int step) {
    return !h.traceOf("wokAct", {{"name", action}, {"step", step}}).empty();
}

// Plays until the named action starts, so the caller can take over its gesture.
void playUntil(StovePlayer& stove, GameHarness& h, const std::string& action) {
    ASSERT_TRUE(stove.play([&] { return traced(h, action, 0); })) << "never reached " << action;
}

// Waits for the tool at its home, then stirs it in circles, calling `each(move)` after every
// move, until the action's next step shows in the trace. Returns the moves it took.
int stirThrough(StovePlayer& stove, GameHarness& h, const std::string& tool,
                const std::string& action, int nextStep, const std::function<void(int)>& each) {
    EXPECT_TRUE(stove.station().waitUntil([&] { return stove.toolWaiting(tool); }, 3));
    h.wait(0.5);  // the gesture comes 0.3 or 0.4 s after the tool
    int made = 0;
    stove.stir(tool, [&](int moves) {
        if (moves > 0) each(moves);
        made = moves;
        return !traced(h, action, nextStep) && moves < 400;
    });
    return made;
}

}  // namespace

// Scene 2 of a jajangmyeon from its first frame to its clear, then scenes 6 and 7, all by touch.
TEST(StoveScenes, JajangmyeonWokScenes) {
    GameHarness h;
    StationPlayer p(h);
    StovePlayer stove(h);
    p.startDish(0);
    ASSERT_TRUE(p.playBoard([&] { return p.traced("clearScene"); }));
    ASSERT_TRUE(p.waitUntil([&] { return p.traced("scene", {{"scene", 2}}); }, 5));
    h.clearTrace();

    // Dark range, the arrow on the knob; a quick double tap lights once and moves on once.
    eng::DisplayObject& knob = p.object("power");
    EXPECT_FLOAT_EQ(knob.x, 430);
    EXPECT_EQ(clipNamed(p, "burner").currentFrame(), 0);
    EXPECT_TRUE(h.shown("arrowObj"));
    EXPECT_FLOAT_EQ(h.find("arrowObj")->x, 440);
    eng::Point k = p.centre("power");
    // The scene's fade takes touches until it is gone.
    ASSERT_TRUE(p.waitUntil([&] { return p.underFinger(k) == "power"; }, 2));
    h.tap(k.x, k.y);
    h.tap(k.x, k.y);
    EXPECT_FALSE(h.shown("arrowObj"));
    h.wait(1.0);
    EXPECT_FLOAT_EQ(knob.x, 332);
    EXPECT_EQ(clipNamed(p, "burner").currentFrame(), 1);
    EXPECT_EQ(sounds(h, "SOUND_CLICK"), 1u);
    EXPECT_EQ(sounds(h, "SOUND_LIGHT_ON"), 1u);
    EXPECT_EQ(actions(h), (std::vector<std::string>{"oil"}));
    h.screenshot("stove_range_lit.png");

    // The meat: cooked at the 180th counted move, done at the 240th, no hook sound, pieces kept
    // inside the cavity by the walls.
    playUntil(stove, h, "paddle");
    auto pieces = meat(h);
    ASSERT_EQ(pieces.size(), 36u);
    for (auto* piece : pieces) EXPECT_EQ(static_cast<eng::MovieClip*>(piece)->currentFrame(), 0);
    bool midStirShot = false;
    int moves = stirThrough(stove, h, "paddle", "paddle", 1, [&](int n) {
        const int frame = static_cast<eng::MovieClip*>(pieces.front())->currentFrame();
        EXPECT_EQ(frame, n >= 180 ? 1 : 0) << "after move " << n;
        if (n == 120 && !midStirShot) {
            h.screenshot("stove_wok_midstir.png");
            midStirShot = true;
        }
    });
    EXPECT_EQ(moves, 240);
    EXPECT_EQ(hooks(h), 0u);
    for (auto* piece : pieces) {
        EXPECT_GE(piece->x, 107);
        EXPECT_LE(piece->x, 364);
        EXPECT_GE(piece->y, 264);
        EXPECT_LE(piece->y, 454);
    }
    h.wait(0.7);
    const float restX = pieces.front()->x;

    // The paste leaves no stream; the eight plates come in order.
    playUntil(stove, h, "dishNext");
    EXPECT_FALSE(h.shown("jangDrop"));
    EXPECT_TRUE(h.shown("jang"));
    std::vector<int> loads;
    bool tipShot = false;
    eng::MovieClip& load = clipNamed(p, "dishLoad");
    ASSERT_TRUE(stove.play([&] {
        if (h.shown("dishLoad") && (loads.empty() || loads.back() != load.currentFrame()))
            loads.push_back(load.currentFrame());
        if (loads.size() == 3 && p.object("dish").rotation > 0 && !tipShot) {
            h.screenshot("stove_plate_tipping.png");
            tipShot = true;
        }
        return traced(h, "soy", 0);
    }));
    EXPECT_EQ(loads, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_FLOAT_EQ(pieces.front()->x, restX);  // the meat stays where the simulation left it

    // Soy adds its picture; the oyster sauce moves over the wok and back with no pour shown.
    playUntil(stove, h, "oyster");
    EXPECT_TRUE(h.shown("soy"));
    eng::DisplayObject& oyster = p.object("oysterBottle");
    bool overWok = false, streamSeen = false;
    ASSERT_TRUE(stove.play([&] {
        overWok = overWok || (oyster.x == 270 && oyster.y == 290);
        for (const char* drop : {"soyDrop", "sugarDrop", "oilDrop", "waterDrop", "chupDrop"})
            streamSeen = streamSeen || h.shown(drop);
        return traced(h, "water", 0);
    }));
    EXPECT_TRUE(overWok);
    EXPECT_FALSE(streamSeen);
    EXPECT_FLOAT_EQ(oyster.x, 565);
    EXPECT_FLOAT_EQ(oyster.rotation, 0);
    EXPECT_TRUE(h.shown("oyster"));

    // "paddle2": the sauce grows from 0.3 toward 1.2, ends at the 140th move, hook sounds on
    // counted moves 1, 31, 61, 91 and 121; the meat goes, the lid comes down.
    playUntil(stove, h, "paddle2");
    h.wait(0.6);
    EXPECT_FALSE(h.shown("mMeat"));
    eng::DisplayObject& mixJang = p.object("mixJang");
    EXPECT_FLOAT_EQ(mixJang.scaleX, 0.3f);
    std::vector<int> hookMoves;
    size_t hooksBefore = hooks(h);
    moves = stirThrough(stove, h, "paddle", "paddle2", 2, [&](int n) {
        if (hooks(h) != hooksBefore) hookMoves.push_back(n);
        hooksBefore = hooks(h);
        if (n < 140) {
            EXPECT_NEAR(mixJang.scaleX, 0.3f + n / 140.0f * 0.9f, 1e-4) << n;
        }
    });
    EXPECT_EQ(moves, 140);
    EXPECT_EQ(hookMoves, (std::vector<int>{1, 31, 61, 91, 121}));
    ASSERT_TRUE(stove.play([&] { return p.traced("clearScene"); }));
    EXPECT_EQ(actions(h).size() + 1, 18u);  // "power" ran before the trace was cleared
    const auto plan = lumo::FrypanObj::plan(2);
    EXPECT_EQ(actions(h), std::vector<std::string>(plan.begin() + 1, plan.end()));
    eng::DisplayObject& cover = p.object("cover");
    EXPECT_TRUE(h.shown("cover"));
    EXPECT_FLOAT_EQ(cover.y, 179);
    EXPECT_FLOAT_EQ(cover.alpha, 1);
    h.screenshot("stove_lid_closed.png");

    // Scene 6: water before the knob, the noodles stirred with the tongs for 140 moves.
    ASSERT_TRUE(p.waitUntil([&] { return p.traced("scene", {{"scene", 3}}); }, 3));
    h.clearTrace();
    // Scenes 3 to 5 belong to other stations: each is left as the flow leaves it.
    for (int scene : {4, 5, 6}) {
        h.game()->inGame()->moveScene(scene);
        h.frames(1);
    }
    EXPECT_EQ(wokShows(h), (std::vector<std::string>{"waterBottle"}));
    EXPECT_FLOAT_EQ(knob.x, 430);
    playUntil(stove, h, "tongs");
    hooksBefore = hooks(h);
    moves = stirThrough(stove, h, "tongs", "tongs", 1, [&](int n) {
        if (n == 70) h.screenshot("stove_noodles_tongs.png");
    });
    EXPECT_EQ(moves, 140);
    EXPECT_EQ(hooks(h) - hooksBefore, 5u);
    ASSERT_TRUE(stove.play([&] { return p.traced("clearScene"); }));
    EXPECT_TRUE(h.shown("compNoodle"));
    EXPECT_FALSE(h.shown("noodle"));

    // Scene 7 goes on lit with no arrow on the knob; the lid takes a tap as soon as it shows.
    ASSERT_TRUE(p.waitUntil([&] { return p.traced("scene", {{"scene", 7}}); }, 3));
    h.clearTrace();
    EXPECT_FLOAT_EQ(knob.x, 332);
    EXPECT_EQ(clipNamed(p, "burner").currentFrame(), 1);
    ASSERT_TRUE(h.shown("arrowObj"));
    EXPECT_FLOAT_EQ(h.find("arrowObj")->x, 240);  // on the lid
    eng::Point lid = p.centre("cover");
    ASSERT_TRUE(p.waitUntil([&] { return p.underFinger(lid) == "cover"; }, 2));
    h.tap(lid.x, lid.y);
    EXPECT_TRUE(traced(h, "coverOpen", 1));
    EXPECT_FALSE(h.shown("arrowObj"));

    // "paddle3": thickened at the 100th move, the starch faded by then, done at the 240th.
    playUntil(stove, h, "paddle3");
    eng::MovieClip& sauce = clipNamed(p, "compJang");
    eng::DisplayObject& starch = p.object("starch");
    moves = stirThrough(stove, h, "paddle", "paddle3", 1, [&](int n) {
        EXPECT_EQ(sauce.currentFrame(), n >= 100 ? 1 : 0) << n;
        if (n == 120) h.screenshot("stove_sauce_thickened.png");
        if (n == 100) {
            EXPECT_LE(starch.alpha, 1e-4f);
        }
    });
    EXPECT_EQ(moves, 240);

    // "oil2" takes its bottle away still tilted and adds nothing to the wok.
    playUntil(stove, h, "oil2");
    const auto before = wokShows(h);
    ASSERT_TRUE(stove.play([&] { return p.traced("clearScene"); }));
    eng::DisplayObject& oil2 = p.object("oil2Bottle");
    EXPECT_NEAR(oil2.rotation, -100 * kDeg, 1e-4);
    EXPECT_FLOAT_EQ(oil2.x, 665);
    auto after = wokShows(h);
    std::erase(after, "oil2Bottle");
    auto expected = before;
    std::erase(expected, "oil2Bottle");
    EXPECT_EQ(after, expected);
    EXPECT_EQ(sauce.currentFrame(), 1);
}

// Scene 14 of a tangsuyuk by touch, then a new dish after the ending: the wok and the range start
// afresh.
TEST(StoveScenes, TangsuyukWokSceneAndALaterDish) {
    GameHarness h;
    StationPlayer p(h);
    StovePlayer stove(h);
    p.startDish(1);
    h.wait(0.5);
    h.clearTrace();
    h.game()->inGame()->moveScene(14);  // scenes 11 to 13 are played in the scene-flow tests

    // "soy2" pours from the soy bottle but adds the sauce being mixed, not the soy.
    eng::MovieClip& soyBottle = clipNamed(p, "soyBottle");
    bool opened = false;
    ASSERT_TRUE(stove.play([&] {
        opened = opened || (h.shown("soyBottle") && soyBottle.currentFrame() == 1);
        return traced(h, "chup", 0);
    }));
    EXPECT_TRUE(opened);
    EXPECT_TRUE(h.shown("mixJang"));
    EXPECT_FALSE(h.shown("soy"));

    // Stirring with the paddle held outside the wok counts nothing, however long.
    playUntil(stove, h, "paddle4");
    ASSERT_TRUE(p.waitUntil([&] { return stove.toolWaiting("paddle"); }, 3));
    h.wait(0.5);
    eng::DisplayObject& paddle = p.object("paddle");
    p.grab("paddle", {paddle.pivotX, paddle.pivotY - 20});
    p.moveBy(200, 0);  // the paddle's point at x 440, right of the wok
    const size_t hooksBefore = hooks(h);
    for (int i = 0; i < 300; ++i) p.moveBy(0, i % 2 ? 40 : -40);
    EXPECT_FALSE(traced(h, "paddle4", 1));
    EXPECT_EQ(hooks(h), hooksBefore);
    p.moveBy(-200, 0);  // back over the wok: the first counted move
    for (int i = 1; i < 99; ++i) p.moveBy(i % 2 ? 20 : -20, 0);
    EXPECT_FALSE(traced(h, "paddle4", 1));
    p.moveBy(20, 0);
    EXPECT_TRUE(traced(h, "paddle4", 1));
    p.release();
    EXPECT_EQ(hooks(h) - hooksBefore, 4u);  // moves 1, 31, 61, 91

    // A quick double tap on the plate tips it once; the four loads come 10 to 13.
    playUntil(stove, h, "dish");
    eng::DisplayObject& plate = p.object("dish");
    ASSERT_TRUE(p.waitUntil([&] { return stove.resting("dish") && h.shown("dish"); }, 2));
    h.wait(0.2);
    const size_t tips = sounds(h, "SOUND_DISH_ON");
    eng::Point c = p.centre("dish");
    h.tap(c.x, c.y);
    h.tap(c.x, c.y);
    EXPECT_NEAR(plate.rotation, 45 * kDeg, 1e-5);
    h.wait(1.0);
    EXPECT_EQ(sounds(h, "SOUND_DISH_ON") - tips, 1u);
    EXPECT_EQ(h.traceOf("wokAct", {{"name", "dishNext"}, {"step", 0}}).size(), 1u);
    auto rolls = h.findAll("tangRollMat");
    ASSERT_EQ(rolls.size(), 4u);
    EXPECT_TRUE(rolls[0]->visible);
    EXPECT_FALSE(rolls[1]->visible);
    std::vector<int> loads = {10};
    bool sauceShot = false;
    eng::MovieClip& load = clipNamed(p, "dishLoad");
    ASSERT_TRUE(stove.play([&] {
        if (h.shown("dishLoad") && loads.back() != load.currentFrame())
            loads.push_back(load.currentFrame());
        if (traced(h, "coverClose", 0) && !sauceShot) {
            h.screenshot("stove_tangsuyuk_sauce.png");
            sauceShot = true;
        }
        return p.traced("clearScene");
    }));
    EXPECT_EQ(loads, (std::vector<int>{10, 11, 12, 13}));
    for (auto* roll : rolls) EXPECT_TRUE(roll->visible);
    EXPECT_TRUE(h.shown("cover"));
    EXPECT_TRUE(h.shown("tangMix"));
    const auto plan = lumo::FrypanObj::plan(14);
    EXPECT_EQ(actions(h), std::vector<std::string>(plan.begin(), plan.end()));

    // After the ending a jajangmyeon starts scene 2 dark, with an empty wok and raw meat.
    h.wait(2.3);
    h.game()->inGame()->moveScene(16);
    h.wait(0.5);
    h.tapOn("replayBtn");
    h.wait(0.6);
    h.tapOn("choicePanel0");
    h.wait(0.5);
    h.clearTrace();
    h.game()->inGame()->moveScene(2);
    h.frames(1);
    EXPECT_FLOAT_EQ(p.object("power").x, 430);
    EXPECT_EQ(clipNamed(p, "burner").currentFrame(), 0);
    EXPECT_TRUE(wokShows(h).empty()) << wokShows(h).front();
    playUntil(stove, h, "paddle");
    for (auto* piece : meat(h)) {
        EXPECT_TRUE(piece->visible);
        EXPECT_EQ(static_cast<eng::MovieClip*>(piece)->currentFrame(), 0);
    }
}
