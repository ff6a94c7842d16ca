#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>

#include "GameHarness.h"
#include "engine/display/DisplayObject.h"
#include "game/Game.h"
#include "game/objects/IdleCue.h"
#include "game/screens/InGame.h"

using lumo::IdleCue;

namespace {

struct IdleCase {
    const char* name;
    int kind, scene;
    const char* item;
    const char* before = nullptr;  // a tap that leads to the item's step
    bool dragged = false;          // a tool: glows at every pause until its step ends
};

void PrintTo(const IdleCase& c, std::ostream* out) {
    *out << c.name;
}

class IdleStations : public ::testing::TestWithParam<IdleCase> {
  protected:
    float brightness(eng::DisplayObject& item) { return item.filter ? item.filter->brightness : 0; }
    size_t cueLines(bool on) {
        return h.traceOf("idleCue", {{"item", GetParam().item}, {"on", on}}).size();
    }
    GameHarness h;
};

// Left alone for 3 s, the item a station waits for glows gently; a touch anywhere puts the cue
// off and starts the wait again, and the item's own tap ends it, doing what it always did.
TEST_P(IdleStations, TheAwaitedItemGlowsAfterThreeIdleSecondsUntilItIsTapped) {
    const IdleCase& c = GetParam();
    h.toTitle();
    h.toCooking();
    h.wait(0.6);
    h.tapOn("choicePanel" + std::to_string(c.kind));
    h.wait(0.9);
    // Each scene ends the station before it.
    for (int n = c.scene < 11 ? 2 : c.scene; n <= c.scene; ++n) h.game()->inGame()->moveScene(n);
    if (c.before) {
        h.wait(0.8);
        h.tapOn(c.before);
    }
    ASSERT_TRUE(h.framesUntil([&] { return h.shown(c.item); }));
    h.wait(0.7);  // in place and taking taps
    eng::DisplayObject& item = *h.find(c.item);

    h.tap(20, 300);  // nothing there: only the wait starts again
    h.clearTrace();
    h.wait(IdleCue::IDLE_SECONDS - 0.1);
    EXPECT_EQ(cueLines(true), 0u);
    EXPECT_EQ(brightness(item), 0);
    h.wait(0.2);
    ASSERT_EQ(cueLines(true), 1u) << "glowing 3 s after the last touch";
    float brightest = 0;
    for (int i = 0; i < 80; ++i) {
        h.frames(1);
        brightest = std::max(brightest, brightness(item));
    }
    EXPECT_GT(brightest, 0.2f);
    EXPECT_LE(brightest, IdleCue::GLOW_BRIGHTNESS + 1e-4f);
    EXPECT_TRUE(h.traceOf("sound").empty()) << "the cue is silent";
    if (std::string(c.name) == "dough") h.screenshot("idle_cue_dough.png");

    h.tap(20, 300);
    EXPECT_EQ(cueLines(false), 1u);
    EXPECT_EQ(brightness(item), 0);
    h.wait(IdleCue::IDLE_SECONDS - 0.1);
    EXPECT_EQ(cueLines(true), 1u) << "not yet again";
    h.wait(0.3);
    ASSERT_EQ(cueLines(true), 2u);

    if (c.dragged) return;
    h.clearTrace();
    h.tapOn(c.item);
    EXPECT_EQ(cueLines(false), 1u);
    EXPECT_EQ(brightness(item), 0);
    EXPECT_FALSE(item.filter) << "no filter left behind";
    EXPECT_EQ(h.traceOf("haptic", {{"reason", "tap"}}).size(), 1u);
    h.wait(IdleCue::IDLE_SECONDS + 0.5);
    EXPECT_EQ(cueLines(true), 0u) << "a tapped item waits no more";
}

INSTANTIATE_TEST_SUITE_P(Table, IdleStations,
                         ::testing::Values(IdleCase{"dough", 0, 3, "wheat"},
                                           IdleCase{"rangeKnob", 0, 2, "power"},
                                           IdleCase{"wokWater", 0, 6, "waterBottle"},
                                           IdleCase{"batterEgg", 1, 12, "egg"},
                                           IdleCase{"potOil", 1, 13, "oilBottle", "power"},
                                           IdleCase{"ladle", 0, 9, "handle"},
                                           IdleCase{"noodleLever", 0, 5, "lever"},
                                           IdleCase{"rollingPin", 0, 4, "bat", nullptr, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
