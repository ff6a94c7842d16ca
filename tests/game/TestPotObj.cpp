#include <gtest/gtest.h>

#include <array>
#include <string>

#include "GameHarness.h"
#include "StovePlayer.h"
#include "engine/display/DisplayObject.h"
#include "engine/display/Sprite.h"
#include "game/Game.h"
#include "game/objects/MeatObj.h"
#include "game/screens/InGame.h"

namespace {

constexpr int PIECES = 8;

struct Piece {
    double shown = -1, halfFried = -1, golden = -1;
};

// Plays scene 13 through the stove player, watching every frying piece each frame.
struct PotRun {
    std::array<Piece, PIECES> pieces;
    double fry = -1, clear = -1;
    bool allFromFrameZero = true;
};

PotRun playPot(GameHarness& h) {
    PotRun run;
    lumo::InGame& game = *h.game()->inGame();
    // Through the batter scene, so the stations before the pot are put away.
    game.moveScene(12);
    game.moveScene(13);
    const size_t clears = h.traceOf("clearScene").size();
    bool shot = false;
    auto watch = [&] {
        if (!shot && run.pieces[0].halfFried > 0) {
            h.screenshot("pot_mid_fry.png");
            shot = true;
        }
        for (int i = 0; i < PIECES; ++i) {
            auto* m = static_cast<lumo::MeatObj*>(h.find("meatObj" + std::to_string(i)));
            Piece& p = run.pieces[i];
            if (!GameHarness::isShown(*m)) continue;
            if (p.shown < 0) {
                p.shown = h.time();
                run.allFromFrameZero = run.allFromFrameZero && m->frame() == 0;
            }
            if (p.halfFried < 0 && m->frame() == 1) p.halfFried = h.time();
            if (p.golden < 0 && m->frame() == 2) p.golden = h.time();
        }
        return h.traceOf("clearScene").size() > clears;
    };
    EXPECT_TRUE(StovePlayer(h).play(watch)) << "the pot stalled";
    auto fries = h.traceOf("sound", {{"name", "SOUND_FRYPAN_OIL"}, {"loops", 2}});
    if (!fries.empty()) run.fry = fries.back()["t"];
    run.clear = h.traceOf("clearScene").back()["t"];
    return run;
}

TEST(DeepFryPot, PorkCarriedInFriesGoldenByFramesAndTheSceneClearsNineSecondsLater) {
    GameHarness h;
    StovePlayer(h).station().startDish(1);
    h.wait(1.0);
    for (int dish = 0; dish < 2; ++dish) {
        h.clearTrace();
        const PotRun run = playPot(h);
        ASSERT_GT(run.fry, 0);
        // The plate was emptied piece by piece; frying begins as it has left (0.9 s).
        const auto drops = h.traceOf("sound", {{"name", "SOUND_WATER_IN"}});
        EXPECT_EQ(h.traceOf("sound", {{"name", "SOUND_ppok_HIGH"}}).size(), 8u);
        ASSERT_EQ(drops.size(), 8u);
        EXPECT_NEAR(run.fry - drops.back()["t"].get<double>(), 0.9, 0.02);

        const double frame = 1.0 / 60;
        for (int i = 0; i < PIECES; ++i) {
            const Piece& p = run.pieces[i];
            EXPECT_GE(p.shown, run.fry) << "piece " << i;
            EXPECT_LE(p.shown, run.fry + 2 + frame) << "piece " << i << " started late";
            // Settled 0.5 s after it rose, then 100 and 200 display frames.
            EXPECT_NEAR(p.halfFried - p.shown, 0.5 + 100 * frame, 1.5 * frame) << "piece " << i;
            EXPECT_NEAR(p.golden - p.shown, 0.5 + 200 * frame, 1.5 * frame) << "piece " << i;
        }
        EXPECT_TRUE(run.allFromFrameZero) << "dish " << dish;
        EXPECT_NEAR(run.clear - run.fry, 9, 1e-6);
        // The pieces bob on through the clear effect.
        h.wait(1.0);
        EXPECT_TRUE(h.shown("meatObj0"));
        if (dish == 0) h.wait(1.5);
    }
}

// Tongs that already hold a piece take no second one over the plate; empty tongs drop nothing
// over the oil.
TEST(DeepFryPot, TongsTakeOnePieceAtATimeAndDropOnlyWhatTheyHold) {
    GameHarness h;
    StovePlayer stove(h);
    StationPlayer& p = stove.station();
    p.startDish(1);
    h.wait(1.0);
    h.game()->inGame()->moveScene(12);
    h.game()->inGame()->moveScene(13);
    ASSERT_TRUE(stove.play([&] { return h.shown("tangDish"); }));
    h.wait(0.8);  // plate and tongs have come in
    auto count = [&](const char* sound) { return h.traceOf("sound", {{"name", sound}}).size(); };
    const eng::Point oil{240, 290}, elsewhere{240, 200};
    const eng::Rectangle plate = *h.bounds("_dish");
    const eng::Point onPlate{plate.x + plate.width / 2, plate.y + plate.height / 2};
    const eng::DisplayObject& tongs = p.object("tongs");
    p.grab("tongs", {tongs.pivotX, tongs.pivotY - 60});
    p.bringHotSpotTo("tongs", oil);  // empty over the oil
    p.moveBy(10, 0);
    EXPECT_EQ(count("SOUND_WATER_IN"), 0u);
    p.bringHotSpotTo("tongs", elsewhere);
    p.bringHotSpotTo("tongs", onPlate);
    for (float dx : {12.f, -12.f, 12.f}) p.moveBy(dx, 0);  // holding, back and forth
    EXPECT_EQ(count("SOUND_ppok_HIGH"), 1u);
    p.bringHotSpotTo("tongs", elsewhere);
    p.bringHotSpotTo("tongs", oil);
    for (float dx : {12.f, -12.f}) p.moveBy(dx, 0);  // dropped, empty again
    EXPECT_EQ(count("SOUND_WATER_IN"), 1u);
    p.release();
    int shownPieces = 0;
    for (eng::DisplayObject* piece : h.findAll("dishMeat"))
        shownPieces += GameHarness::isShown(*piece);
    EXPECT_EQ(shownPieces, 7);
}

// The piece is drawn down to 10 units below its middle only: it floats half sunk.
TEST(DeepFryPot, PiecesAreCutOffTenUnitsBelowTheirMiddle) {
    GameHarness h;
    h.toTitle();
    h.toCooking();
    for (int i = 0; i < PIECES; ++i) {
        auto* m = static_cast<eng::Sprite*>(h.find("meatObj" + std::to_string(i)));
        ASSERT_TRUE(m && m->clipRect);
        const eng::Rectangle piece = m->getChildByName("obj")->getBounds(m);
        EXPECT_NEAR(m->clipRect->y + m->clipRect->height, piece.y + piece.height / 2 + 10, 1e-3);
        EXPECT_NEAR(m->clipRect->y, piece.y - 20, 1e-3);
    }
}

}  // namespace
