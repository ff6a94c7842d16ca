#include <gtest/gtest.h>

#include "GameHarness.h"
#include "StationPlayer.h"
#include "game/objects/maker/CutTemplete.h"

using lumo::CutTemplete;

namespace {

// The first cabbage cut and the board's clear, played by hand, with the title's sound switch on
// or off: the vibration follows the switch.
TEST(Haptic, KnifeCutsTapsAndClearsAreFeltOnlyWithTheSoundOn) {
    for (bool soundOn : {true, false}) {
        GameHarness h;
        StationPlayer p(h);
        h.toTitle();
        if (!soundOn) h.tapOn("onSoundBtn");
        p.startDish(0);
        ASSERT_TRUE(p.playBoard([&] { return p.traced("cut", {{"action", "cut"}}); }));
        h.frames(1);
        EXPECT_EQ(p.traced("haptic", {{"reason", "cut"}}), soundOn) << soundOn;
        ASSERT_TRUE(p.playBoard([&] { return p.traced("clearScene", {{"scene", 1}}); }));
        EXPECT_EQ(p.traced("haptic", {{"reason", "clear"}}), soundOn) << soundOn;
        if (!soundOn) {
            EXPECT_TRUE(h.traceOf("haptic").empty());
            continue;
        }
        // One pulse for each counted cut or tap of the board, none for the moves between.
        size_t strokes = h.traceOf("cut").size();
        EXPECT_EQ(h.traceOf("haptic").size(), strokes + 1);
    }
}

}  // namespace
