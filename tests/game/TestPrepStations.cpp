#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "PrepPlayer.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/Runtime.h"
#include "game/Game.h"
#include "game/screens/InGame.h"

using lumo::InGame;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

class PrepStations : public ::testing::Test {
  protected:
    void SetUp() override {
        h.toTitle();
        h.toCooking();
    }
    InGame& game() { return *h.game()->inGame(); }
    double lastStart(int scene) {
        auto lines = h.traceOf("scene", {{"scene", scene}});
        return lines.empty() ? -1 : lines.back()["t"].get<double>();
    }
    void waitUntil(double t) {
        if (t > h.time()) h.wait(t - h.time());
    }
    // The dish choice, then straight to the station's scene (the roads are walked in the scene
    // flow tests).
    void enter(int kind, int scene) {
        waitUntil(lastStart(0) + 0.6);
        h.tapOn("choicePanel" + std::to_string(kind));
        h.wait(0.9);
        // Each scene ends the station before it: walk the jajangmyeon scenes from the range on,
        // so that no earlier station stays on screen.
        for (int n = scene < 11 ? 2 : scene; n <= scene; ++n) game().moveScene(n);
    }
    size_t sounds(const std::string& name) const {
        return h.traceOf("sound", {{"name", name}}).size();
    }
    size_t stirSounds() const { return sounds("SOUND_HOOK_IN") + sounds("SOUND_HOOK_OUT"); }
    std::vector<double> soundTimes(const std::string& name) const {
        std::vector<double> out;
        for (const auto& line : h.traceOf("sound", {{"name", name}})) out.push_back(line["t"]);
        return out;
    }
    size_t clears() const { return h.traceOf("clearScene").size(); }
    eng::DisplayObject& part(const std::string& station, const std::string& path) {
        return p.part(station, path);
    }
    eng::MovieClip& clip(const std::string& station, const std::string& path) {
        return dynamic_cast<eng::MovieClip&>(p.part(station, path));
    }
    // Moves the held whisk so that its hot spot lands on `target`, in one moved event.
    void stirTo(eng::DisplayObject& whisk, eng::Point target) {
        eng::Point d = target - p.hotSpot(whisk);
        p.moveBy(d.x, d.y);
    }

    GameHarness h;
    PrepPlayer p{h};
};

const char* const kDough = "menuObjDough";
const char* const kRoll = "menuObjRollDough";
const char* const kMachine = "menuObjNoodleMachine";
const char* const kMeat = "menuObjMixMeat";

// Each item slides in from the right and ignores taps for its first 0.3 s; a bottle takes one tap,
// the egg holder two, the second no sooner than 1.6 s after the first, when the cracking clip
// already stands on its last frame. Without hardware rendering there is no flour dust, and the
// flour still reaches the bowl 1.4 s after the tap.
TEST_F(PrepStations, DoughItemsComeOneByOneAndTakeTheirTaps) {
    enter(0, 3);
    EXPECT_EQ(h.find("ps"), nullptr) << "this machine renders in software";
    struct Item {
        const char* name;
        float tx, ty;
        const char* sound;  // 0.4 s after the tap
    };
    const Item items[] = {{"wheat", 412, 612, "SOUND_POWDER_DROP"},
                          {"waterBottle", 395, 595, "SOUND_WATER_POUR"},
                          {"egg", 268, 460, nullptr},
                          {"oilBottle", 365, 565, "SOUND_WATER_DROP"},
                          {"whisk", 280, 580, nullptr}};
    for (const Item& item : items) {
        SCOPED_TRACE(item.name);
        eng::DisplayObject& obj = part(kDough, item.name);
        ASSERT_TRUE(p.waitUntil([&] { return obj.visible; }, 10));
        const double shown = h.time();
        // Shown off the right edge; the slide takes its first step on the next frame.
        EXPECT_FLOAT_EQ(obj.x, item.ty);
        h.wait(0.15);
        const size_t clicks = sounds("SOUND_CLICK");
        p.tap(obj);
        EXPECT_EQ(sounds("SOUND_CLICK"), clicks) << "taken while sliding in";
        ASSERT_TRUE(p.waitUntil([&] { return obj.touchable; }, 1));
        EXPECT_NEAR(h.time() - shown, 0.3, 0.02);
        EXPECT_FLOAT_EQ(obj.x, item.tx);
        if (std::string(item.name) == "whisk") {
            EXPECT_TRUE(part(kDough, "spin").visible);
            p.tap(obj);
            EXPECT_FALSE(part(kDough, "spin").visible);
            p.tap(obj);
            EXPECT_EQ(sounds("SOUND_CLICK"), clicks + 2) << "every tap on the whisk clicks";
            break;
        }
        const size_t knocks = sounds("csound1");
        p.tap(obj);
        ASSERT_EQ(sounds("SOUND_CLICK"), clicks + 1);
        const double tapped = soundTimes("SOUND_CLICK").back();
        h.wait(0.2);
        p.tap(obj);
        EXPECT_EQ(sounds("SOUND_CLICK"), clicks + 1) << "a second tap was taken";
        if (item.sound) {
            ASSERT_TRUE(p.waitUntil([&] { return sounds(item.sound) == 1; }, 1));
            EXPECT_NEAR(soundTimes(item.sound).back() - tapped, 0.4, 0.03);
        }
        waitUntil(tapped + 0.9);
        h.screenshot(std::string("prep_dough_") + item.name + ".png");
        if (std::string(item.name) == "wheat") {
            eng::DisplayObject& flour = part(kDough, "bowlObj/wheat");
            waitUntil(tapped + 1.35);
            EXPECT_FALSE(flour.visible);
            waitUntil(tapped + 1.45);
            EXPECT_TRUE(flour.visible);
            EXPECT_GT(flour.y, 60);
            waitUntil(tapped + 3.15);  // just before the water bottle comes
            EXPECT_NEAR(flour.y, 40, 1);
            EXPECT_GT(flour.alpha, 0.95f);
        }
        if (std::string(item.name) == "egg") {
            auto& holder = dynamic_cast<eng::MovieClip&>(obj);
            auto& crack = clip(kDough, "aEgg1");
            EXPECT_EQ(holder.currentFrame(), 1);
            waitUntil(tapped + 1.0);
            p.tap(obj);
            EXPECT_EQ(sounds("SOUND_CLICK"), clicks + 1) << "the second egg came too soon";
            ASSERT_TRUE(p.waitUntil([&] { return obj.touchable; }, 1));
            EXPECT_NEAR(h.time() - tapped, 1.6, 0.02);
            EXPECT_EQ(crack.currentFrame(), crack.numFrames() - 1);
            EXPECT_TRUE(crack.isComplete());
            EXPECT_TRUE(part(kDough, "bowlObj/egg1").visible);
            p.tap(obj);
            EXPECT_EQ(holder.currentFrame(), 2);
            ASSERT_EQ(sounds("SOUND_CLICK"), clicks + 2);
            const double second = soundTimes("SOUND_CLICK").back();
            h.wait(0.5);
            p.tap(obj);
            EXPECT_EQ(sounds("SOUND_CLICK"), clicks + 2) << "a third egg was taken";
            waitUntil(second + 1.65);
            EXPECT_TRUE(part(kDough, "bowlObj/egg2").visible);
            const auto cracks = soundTimes("SOUND_EGG_BREAK");
            ASSERT_EQ(cracks.size(), 2u);
            EXPECT_NEAR(cracks[0] - tapped, 1.3, 0.03);
            EXPECT_NEAR(cracks[1] - second, 1.3, 0.03);
            EXPECT_EQ(sounds("csound1"), knocks + 4) << "two knocks per egg";
        }
    }
    for (const char* content : {"wheat", "water", "egg1", "egg2", "oil"})
        EXPECT_TRUE(part(kDough, std::string("bowlObj/") + content).visible) << content;
    EXPECT_FALSE(part(kDough, "egg").visible) << "the slid-out egg holder peeks in at the edge";
    h.screenshot("prep_dough_items.png");
}

// With a hardware renderer the flour pour puffs dust for 2 s from 0.4 s after the tap; the flour
// still reaches the bowl at 1.4 s.
class PrepStationsOnHardware : public PrepStations {
  protected:
    void SetUp() override {
        // Before the cooking screen is built, which reads the driver once.
        eng::Runtime::shared().setGpuInfo("Acme", "Acme Mobile GPU", "OpenGL ES 3.2");
        PrepStations::SetUp();
    }
};

TEST_F(PrepStationsOnHardware, FlourPourPuffsDust) {
    enter(0, 3);
    auto* dust = dynamic_cast<eng::ParticleSystem*>(&part(kDough, "ps"));
    ASSERT_TRUE(dust);
    eng::DisplayObject& bag = part(kDough, "wheat");
    ASSERT_TRUE(p.waitUntil([&] { return bag.touchable && p.reachable(bag, {75, 100}); }));
    EXPECT_FALSE(dust->isEmitting());
    p.tap(bag);
    const double tapped = soundTimes("SOUND_CLICK").back();
    waitUntil(tapped + 0.35);
    EXPECT_FALSE(dust->isEmitting());
    waitUntil(tapped + 0.9);
    EXPECT_TRUE(dust->isEmitting());
    EXPECT_GT(dust->numParticles(), 0);
    h.screenshot("prep_dough_flour_dust.png");
    waitUntil(tapped + 1.45);
    EXPECT_TRUE(part(kDough, "bowlObj/wheat").visible);
    waitUntil(tapped + 2.45);
    EXPECT_FALSE(dust->isEmitting());
}

// Every moved event with the hot spot over any bowl picture's rectangle counts once, whatever its
// size; off the bowl it neither counts nor resets. Exactly the sounds of 1, 61, 121, 181 and 241
// play; the dough changes at 100, 200 and 300, then the whisk leaves and the scene clears 1 s on.
TEST_F(PrepStations, DoughStirringCountsMovesOverTheBowl) {
    enter(0, 3);
    eng::DisplayObject& whisk = part(kDough, "whisk");
    ASSERT_TRUE(p.playScene(
        3, [&] { return whisk.touchable; }, 30));
    auto& bowl = dynamic_cast<eng::Sprite&>(part(kDough, "bowlObj"));
    auto& mixture = clip(kDough, "bowlObj/mixture");
    const eng::Point middle = p.centre(bowl);
    // On the bowl: its middle, a corner of the back's rectangle where nothing is drawn, and the
    // strip left of the back that only the front rim's rectangle covers.
    const eng::Point corner = bowl.localToGlobal({2, 2});
    const eng::Point rimOnly = bowl.localToGlobal({-0.5f, 200});
    const eng::Point off = {30, 300};
    p.grab(whisk, {50, 120});
    int counted = 0;
    std::vector<int> soundAt;
    double doneAt = -1;
    for (int move = 0; counted < 300; ++move) {
        ASSERT_LT(move, 1000);
        const bool away = move % 50 >= 44;  // now and then six moves off the bowl
        eng::Point target = away             ? off + eng::Point{float(move % 2), 0}
                            : move % 97 == 5 ? corner
                            : move % 89 == 7 ? rimOnly
                            : move % 2 == 0  ? middle + eng::Point{25, 1}
                                             : middle + eng::Point{-1, 0};
        const size_t before = stirSounds();
        stirTo(whisk, target);
        if (!away) ++counted;
        if (stirSounds() > before) soundAt.push_back(counted);
        ASSERT_EQ(mixture.visible, counted >= 100) << "after " << counted;
        if (counted >= 100) {
            ASSERT_EQ(mixture.currentFrame(), counted >= 300 ? 2 : counted >= 200 ? 1 : 0);
        }
        if (counted == 300) doneAt = h.time();
        if (counted == 150 && !away) h.screenshot("prep_dough_stirring.png");
    }
    EXPECT_EQ(soundAt, (std::vector<int>{1, 61, 121, 181, 241}));
    ASSERT_EQ(sounds("SOUND_CHANGE"), 1u);
    EXPECT_NEAR(soundTimes("SOUND_CHANGE")[0], doneAt, 0.02);
    EXPECT_FALSE(whisk.touchable);
    EXPECT_TRUE(mixture.filter) << "the finished dough flashes";
    for (int i = 0; i < 20; ++i) p.moveBy(i % 2 ? 4.f : -4.f, 0);
    p.release();
    h.screenshot("prep_dough_finished.png");
    EXPECT_EQ(soundAt.size(), 5u);
    EXPECT_FALSE(mixture.filter);
    ASSERT_TRUE(p.waitUntil([&] { return clears() == 1; }, 2));
    EXPECT_NEAR(h.time() - doneAt, 1.0, 0.03);
    EXPECT_GT(whisk.x, 480) << "the whisk slid out";
}

// The hint bobs about 320 until the first touch on the pin hides it for good; rolling counts
// vertical moves, not distance, also against a limit; sideways moves do nothing. 20 moves swell
// the dough, 100 more cross-fade it into the sheet, and the scene clears 1 s after.
TEST_F(PrepStations, RollingCountsVerticalMovesOfThePin) {
    enter(0, 4);
    eng::DisplayObject& hint = part(kRoll, "arrow");
    eng::DisplayObject& bat = part(kRoll, "bat");
    eng::DisplayObject& dough = part(kRoll, "dough");
    eng::DisplayObject& sheet = part(kRoll, "pizzaDough");
    float lo = 1000, hi = -1000;
    for (int i = 0; i < 70; ++i) {
        h.frames(1);
        lo = std::min(lo, hint.y);
        hi = std::max(hi, hint.y);
    }
    EXPECT_NEAR(lo, 295, 0.5);
    EXPECT_NEAR(hi, 345, 0.5);
    EXPECT_FLOAT_EQ(bat.y, 350);
    EXPECT_FLOAT_EQ(sheet.alpha, 0);
    h.screenshot("prep_roll_start.png");

    p.grab(bat, {235, 45});
    EXPECT_FALSE(hint.visible) << "the first touch hides the hint";
    p.release();
    h.wait(1);
    EXPECT_FALSE(hint.visible);

    p.grab(bat, {235, 45});
    for (int i = 0; i < 10; ++i) p.moveBy(i % 2 ? 30.f : -30.f, 0);
    EXPECT_FLOAT_EQ(dough.scaleX, 1) << "sideways moves counted";
    EXPECT_FLOAT_EQ(bat.x, 5);

    struct Move {
        float dy, y;  // the finger's move, where the pin then is
    };
    // Up to the top limit and on against it, then long strokes and tiny ones.
    const std::vector<Move> firstMoves = {{-40, 310}, {-40, 270}, {-40, 265}, {-40, 265},
                                          {-1, 265},  {300, 487}, {5, 487},   {-1, 486}};
    int moves = 0;
    std::vector<int> soundAt;
    auto roll = [&](float dy) {
        const size_t before = stirSounds();
        p.moveBy(0, dy);
        ++moves;
        if (stirSounds() > before) soundAt.push_back(moves);
    };
    for (const Move& m : firstMoves) {
        roll(m.dy);
        EXPECT_FLOAT_EQ(bat.y, m.y) << "move " << moves;
    }
    EXPECT_NEAR(dough.scaleX, 1.08f, 1e-4);
    while (moves < 20) roll(moves % 2 ? 1.f : -1.f);
    EXPECT_NEAR(dough.scaleX, 1.2f, 1e-4);
    EXPECT_FLOAT_EQ(sheet.alpha, 0);
    roll(-60);
    EXPECT_NEAR(dough.alpha, 0.99f, 1e-4);
    EXPECT_NEAR(sheet.alpha, 0.01f, 1e-4);
    while (moves < 119) roll(moves % 8 < 4 ? 25.f : -25.f);
    h.screenshot("prep_roll_mid.png");
    EXPECT_LT(sheet.alpha, 1);
    EXPECT_TRUE(bat.touchable);
    roll(3);
    EXPECT_FLOAT_EQ(sheet.alpha, 1);
    EXPECT_FLOAT_EQ(dough.alpha, 0);
    EXPECT_FALSE(bat.touchable);
    const double done = h.time();
    const float y = bat.y;
    roll(40);
    EXPECT_FLOAT_EQ(bat.y, y) << "the pin rolled on after the sheet was done";
    p.release();
    EXPECT_EQ(soundAt, (std::vector<int>{1, 31, 61, 91}));
    EXPECT_FALSE(hint.visible);
    ASSERT_TRUE(p.waitUntil([&] { return clears() == 1; }, 2));
    EXPECT_NEAR(h.time() - done, 1.0, 0.03);
    h.screenshot("prep_roll_finished.png");
}

// One tap turns the lever once in 4 s and presses the noodles out; a second tap during the turn
// does nothing; the scene clears 5 s after the tap.
TEST_F(PrepStations, NoodleMachineTakesOneTapOnTheLever) {
    enter(0, 5);
    eng::DisplayObject& lever = part(kMachine, "lever");
    eng::DisplayObject& noodle = part(kMachine, "noodleSp/noodle");
    EXPECT_TRUE(h.shown("arrowObj"));
    EXPECT_FLOAT_EQ(h.find("arrowObj")->x, 240);
    EXPECT_FLOAT_EQ(h.find("arrowObj")->y, 200);
    EXPECT_FLOAT_EQ(noodle.y, -230);
    h.wait(0.5);
    h.screenshot("prep_machine_start.png");
    const size_t clicks = sounds("SOUND_CLICK");
    p.tap(lever);
    EXPECT_FALSE(h.shown("arrowObj"));
    ASSERT_EQ(sounds("SOUND_NOODLE_MACHINE"), 1u);
    const double tapped = soundTimes("SOUND_NOODLE_MACHINE").back();
    waitUntil(tapped + 2);
    EXPECT_GT(lever.rotation, 0);
    EXPECT_LT(lever.rotation, 2 * kPi);
    EXPECT_GT(noodle.y, -230);
    p.tap(lever);
    EXPECT_EQ(sounds("SOUND_NOODLE_MACHINE"), 1u) << "a second tap turned it again";
    EXPECT_EQ(sounds("SOUND_CLICK"), clicks) << "the lever is no button";
    h.screenshot("prep_machine_mid.png");
    waitUntil(tapped + 4.02);
    EXPECT_NEAR(lever.rotation, 2 * kPi, 1e-4);
    EXPECT_FLOAT_EQ(noodle.y, 0);
    h.screenshot("prep_machine_finished.png");
    ASSERT_TRUE(p.waitUntil([&] { return clears() == 1; }, 2));
    EXPECT_NEAR(h.time() - tapped, 5.0, 0.03);
}

// The items come in the order of the list; salt, pepper and starch share one pour; the meat is
// in the bowl until the batter forms at 100; at 200 the batter is done and the scene clears 1 s
// later, once, while the whisk stays and its sounds go on.
TEST_F(PrepStations, MeatBatterPoursThenStirsAndKeepsTheWhisk) {
    enter(1, 12);
    eng::DisplayObject& meat = part(kMeat, "bowlObj/meat");
    EXPECT_TRUE(meat.visible);
    EXPECT_TRUE(part(kMeat, "egg").visible);
    for (const char* name : {"saltBottle", "pepperBottle", "starchDish", "whisk"})
        EXPECT_FALSE(part(kMeat, name).visible) << name;
    struct Pour {
        const char* item;
        const char* stream;
        const char* content;
        const char* sound;
        float degrees;
    };
    const Pour pours[] = {{"saltBottle", "saltDrop", "salt", "SOUND_POWDER_DROP", -100},
                          {"pepperBottle", "pepperDrop", "pepper", "SOUND_POWDER_DROP", -100},
                          {"starchDish", "starchDrop", "starch", "SOUND_WATER_POUR_LOW", -45}};
    eng::DisplayObject& egg = part(kMeat, "egg");
    ASSERT_TRUE(p.waitUntil([&] { return egg.touchable; }));
    p.tap(egg);
    const double first = soundTimes("SOUND_CLICK").back();
    h.wait(1.0);
    p.tap(egg);
    ASSERT_TRUE(p.waitUntil([&] { return egg.touchable; }));
    EXPECT_NEAR(h.time() - first, 1.6, 0.02);
    p.tap(egg);
    size_t drops = 0;
    for (const Pour& pour : pours) {
        SCOPED_TRACE(pour.item);
        eng::DisplayObject& item = part(kMeat, pour.item);
        eng::DisplayObject& stream = part(kMeat, pour.stream);
        ASSERT_TRUE(p.waitUntil([&] { return item.touchable; }, 5));
        p.tap(item);
        const double t = soundTimes("SOUND_CLICK").back();
        waitUntil(t + 0.45);
        EXPECT_TRUE(stream.visible);
        EXPECT_TRUE(part(kMeat, std::string("bowlObj/") + pour.content).visible);
        if (std::string(pour.sound) == "SOUND_POWDER_DROP") ++drops;
        EXPECT_EQ(sounds("SOUND_POWDER_DROP"), drops);
        EXPECT_NEAR(soundTimes(pour.sound).back() - t, 0.4, 0.03);
        waitUntil(t + 0.55);
        EXPECT_NEAR(item.rotation, pour.degrees * kPi / 180, 1e-3);
        h.screenshot(std::string("prep_meat_") + pour.item + ".png");
        waitUntil(t + 2.15);
        EXPECT_TRUE(stream.visible);
        EXPECT_LT(stream.alpha, 0.6);
        waitUntil(t + 2.25);
        EXPECT_FALSE(stream.visible);
        waitUntil(t + 3.05);
        EXPECT_NEAR(item.rotation, 0, 1e-4);
        EXPECT_GT(item.x, 480) << "slid out";
    }
    eng::DisplayObject& whisk = part(kMeat, "whisk");
    ASSERT_TRUE(p.waitUntil([&] { return whisk.touchable; }, 5));
    auto& mixture = clip(kMeat, "bowlObj/mixture");
    EXPECT_FALSE(mixture.visible);
    int stirs = 0;
    std::vector<int> soundAt;
    double doneAt = -1;
    p.grab(whisk, {50, 120});
    const eng::Point middle = p.centre(part(kMeat, "bowlObj"));
    while (stirs < 320) {
        const size_t before = stirSounds();
        stirTo(whisk, middle + eng::Point{stirs % 2 ? 10.f : -10.f, 0});
        ++stirs;
        if (stirSounds() > before) soundAt.push_back(stirs);
        if (stirs == 99) {
            EXPECT_TRUE(meat.visible);
        }
        if (stirs == 100) {
            EXPECT_FALSE(meat.visible);
            EXPECT_TRUE(mixture.visible);
            EXPECT_EQ(mixture.currentFrame(), 0);
        }
        if (stirs == 230) h.screenshot("prep_meat_finished.png");
        if (stirs == 200) {
            EXPECT_EQ(mixture.currentFrame(), 1);
            EXPECT_TRUE(mixture.filter);
            doneAt = h.time();
        }
    }
    p.release();
    EXPECT_EQ(soundAt, (std::vector<int>{1, 61, 121, 181, 241, 301}));
    EXPECT_TRUE(whisk.visible);
    EXPECT_TRUE(whisk.touchable);
    ASSERT_EQ(clears(), 1u);
    EXPECT_NEAR(h.traceOf("clearScene")[0]["t"].get<double>() - doneAt, 1.0, 0.02);
    p.grab(whisk, {50, 120});
    for (int i = 0; i < 30; ++i) p.moveBy(i % 2 ? 8.f : -8.f, 0);
    p.release();
    h.wait(1.5);
    EXPECT_EQ(clears(), 1u) << "stirring on reported the scene again";
}

// Every station is played once, the ending's replay starts a new dish, and the same stations then
// start from their first item with an empty bowl.
TEST_F(PrepStations, SecondDishStartsEveryStationAfresh) {
    auto replay = [&](int ending) {
        game().moveScene(ending);
        h.wait(0.6);
        h.tapOn("replayBtn");
        h.wait(0.6);
    };
    auto next = [&](int scene) {
        ASSERT_TRUE(p.waitUntil([&] { return game().cScene() == scene; }, 5)) << scene;
    };
    enter(0, 3);
    ASSERT_TRUE(p.playScene(3, [&] { return clears() == 1; }));
    next(4);
    ASSERT_TRUE(p.playScene(4, [&] { return clears() == 2; }));
    next(5);
    ASSERT_TRUE(p.playScene(5, [&] { return clears() == 3; }));
    next(6);
    replay(10);
    enter(1, 12);
    ASSERT_TRUE(p.playScene(12, [&] { return clears() == 4; }));
    next(13);
    replay(16);

    enter(0, 3);
    h.frames(1);
    EXPECT_TRUE(part(kDough, "wheat").visible);
    for (const char* item : {"waterBottle", "egg", "oilBottle", "whisk", "spin", "aEgg1", "aEgg2"})
        EXPECT_FALSE(part(kDough, item).visible) << item;
    EXPECT_EQ(clip(kDough, "egg").currentFrame(), 0);
    for (const char* content : {"wheat", "water", "egg1", "egg2", "oil", "mixture"})
        EXPECT_FALSE(part(kDough, std::string("bowlObj/") + content).visible) << content;
    EXPECT_EQ(clip(kDough, "aEgg1").currentFrame(), 0) << "the first tap would be taken as egg 2";

    game().moveScene(4);
    h.frames(1);
    EXPECT_TRUE(part(kRoll, "arrow").visible);
    EXPECT_FLOAT_EQ(part(kRoll, "bat").y, 350);
    EXPECT_TRUE(part(kRoll, "bat").touchable);
    EXPECT_FLOAT_EQ(part(kRoll, "dough").scaleX, 1);
    EXPECT_FLOAT_EQ(part(kRoll, "dough").alpha, 1);
    EXPECT_FLOAT_EQ(part(kRoll, "pizzaDough").alpha, 0);

    game().moveScene(5);
    h.frames(1);
    EXPECT_FLOAT_EQ(part(kMachine, "lever").rotation, 0);
    EXPECT_TRUE(part(kMachine, "lever").touchable);
    EXPECT_FLOAT_EQ(part(kMachine, "noodleSp/noodle").y, -230);

    replay(10);
    enter(1, 12);
    h.frames(1);
    EXPECT_TRUE(part(kMeat, "egg").visible);
    EXPECT_EQ(clip(kMeat, "egg").currentFrame(), 0);
    for (const char* item : {"saltBottle", "pepperBottle", "starchDish", "whisk", "spin"})
        EXPECT_FALSE(part(kMeat, item).visible) << item;
    EXPECT_TRUE(part(kMeat, "bowlObj/meat").visible);
    for (const char* content : {"egg1", "egg2", "salt", "pepper", "starch", "mixture"})
        EXPECT_FALSE(part(kMeat, std::string("bowlObj/") + content).visible) << content;
    // The list starts again: the whisk needs its 200 moves anew.
    eng::DisplayObject& whisk = part(kMeat, "whisk");
    ASSERT_TRUE(p.playScene(
        12, [&] { return whisk.touchable; }, 30));
    p.grab(whisk, {50, 120});
    for (int i = 0; i < 150; ++i) p.moveBy(i % 2 ? 6.f : -6.f, 0);
    p.release();
    EXPECT_TRUE(part(kMeat, "bowlObj/mixture").visible);
    EXPECT_EQ(clip(kMeat, "bowlObj/mixture").currentFrame(), 0);
}

}  // namespace
