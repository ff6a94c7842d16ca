/*
 * Plays the game by touch through a GameHarness and compares the recorded trace with the scene
 * changes, sounds and ad requests expected of it. The tests bring up their own harness and drive
 * it to the title and then to the cooking screen; the dish tests go on to pick a dish and finish
 * one station after another. Timing checks read the `t` of trace lines afterwards, so they compare
 * times recorded during play.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DishPlayer.h"
#include "GameHarness.h"
#include "PrepPlayer.h"
#include "StationPlayer.h"
#include "StovePlayer.h"
#include "engine/display/DisplayObject.h"
#include "game/Game.h"
#include "game/bot/AutoPlay.h"
#include "game/objects/LumoObj.h"
#include "game/screens/InGame.h"

using lumo::InGame;

namespace {

// Dereferences the screen unchecked, so the tests call it only after toCooking().
InGame& inGame(GameHarness& h) {
    return *h.game()->inGame();
}

std::vector<int> scenes(const GameHarness& h) {
    std::vector<int> out;
    for (const auto& line : h.traceOf("scene")) out.push_back(line["scene"]);
    return out;
}

// An empty list gives -1, which compares below the time of a recorded line.
double lastTime(const std::vector<nlohmann::json>& lines) {
    return lines.empty() ? -1 : lines.back()["t"].get<double>();
}

// Picks a dish the way a player does: waits for the panels, taps one, waits for the first scene
// and its fade.
void choose(GameHarness& h, int kind) {
    h.wait(0.6);
    h.tapOn("choicePanel" + std::to_string(kind));
    h.wait(0.9);
}

// Finishes the station of the current scene by touch, as the game's own autoplay does.
void finishStation(GameHarness& h) {
    lumo::AutoPlay(h).finishStation();
}

// `scenes` starts with the first station and leaves out scene 0; its last entry is the scene where
// the ending shows and the walk stops.
struct Road {
    int kind;
    std::vector<int> scenes;
};

// A case's name in test names and in listings, which would otherwise show its raw bytes.
void PrintTo(const Road& road, std::ostream* out) {
    *out << (road.kind == 0 ? "Jajangmyeon" : "Tangsuyuk");
}

class DishRoad : public ::testing::TestWithParam<Road> {};

TEST_P(DishRoad, EveryClearMovesOn2_2SecondsLaterWithItsAdRequest) {
    const Road& road = GetParam();
    GameHarness h;
    h.toTitle();
    h.toCooking();
    ASSERT_EQ(inGame(h).cScene(), 0);
    choose(h, road.kind);
    // Dish 0 needs nine finished stations and dish 1 five; the guard keeps a stuck game from
    // looping for ever.
    for (int guard = 0; guard < 20 && inGame(h).cScene() != road.scenes.back(); ++guard) {
        const int before = inGame(h).cScene();
        finishStation(h);
        h.wait(2.5);
        ASSERT_NE(inGame(h).cScene(), before) << "scene " << before << " did not move on";
    }
    std::vector<int> expected = {0};
    expected.insert(expected.end(), road.scenes.begin(), road.scenes.end());
    EXPECT_EQ(scenes(h), expected);

    const auto clears = h.traceOf("clearScene");
    const auto sceneLines = h.traceOf("scene");
    const auto adsAfterClears = h.traceOf("ad", {{"call", "showFullBanner"}, {"afterClear", true}});
    // The last scene is never cleared: ten scenes make nine clears.
    ASSERT_EQ(clears.size(), road.scenes.size() - 1);
    // Counted apart from `i` because the clear of scene 1 is skipped, so dish 0 must end at 8 and
    // dish 1 at 5.
    size_t ad = 0;
    for (size_t i = 0; i < clears.size(); ++i) {
        const double t = clears[i]["t"];
        const double moved = sceneLines[i + 2]["t"];
        EXPECT_NEAR(moved - t, 2.2, 0.034) << "after scene " << clears[i]["scene"];
        if (clears[i]["scene"] == 1) continue;  // the only clear without an ad request
        ASSERT_LT(ad, adsAfterClears.size());
        EXPECT_NEAR(adsAfterClears[ad]["t"].get<double>(), moved, 1e-9);
        EXPECT_EQ(adsAfterClears[ad]["prob"], -1);
        ++ad;
    }
    // Catches surplus requests, which the loop alone would not notice.
    EXPECT_EQ(ad, adsAfterClears.size());
    // The new dish asked for an ad of probability 1 as it opened.
    EXPECT_EQ(h.traceOf("ad", {{"call", "showFullBanner"}, {"prob", 1}}).size(), 1u);
    EXPECT_TRUE(h.shown("ending"));
}

INSTANTIATE_TEST_SUITE_P(BothDishes, DishRoad,
                         ::testing::Values(Road{0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
                                           Road{1, {11, 12, 13, 14, 15, 16}}),
                         [](const auto& info) { return ::testing::PrintToString(info.param); });

TEST(SceneFlow, ReplayFromTheEndingStartsSceneZeroWithMusicAndAnAd) {
    GameHarness h;
    h.toTitle();
    h.toCooking();
    choose(h, 1);
    for (int guard = 0; guard < 20 && inGame(h).cScene() != 16; ++guard) {
        finishStation(h);
        h.wait(2.5);
    }
    ASSERT_EQ(inGame(h).cScene(), 16);
    // Forgets the first dish, so the counts below belong to the replay alone.
    h.clearTrace();
    h.tapOn("replayBtn");
    h.wait(0.6);
    EXPECT_EQ(scenes(h), std::vector<int>{0});
    EXPECT_EQ(inGame(h).cScene(), 0);
    EXPECT_FALSE(h.shown("intro"));
    EXPECT_FALSE(h.shown("ending"));
    EXPECT_TRUE(h.shown("choice"));
    EXPECT_FALSE(h.shown("lumo"));
    EXPECT_FALSE(h.traceOf("sound", {{"name", "music0"}}).empty());
    EXPECT_EQ(h.traceOf("ad", {{"call", "showFullBanner"}, {"prob", 1}}).size(), 1u);
    // A stop recorded after the music began would have silenced it again.
    EXPECT_LE(lastTime(h.traceOf("soundStopAll")),
              lastTime(h.traceOf("sound", {{"name", "music0"}})));
    // The second dish walks as the first did.
    choose(h, 0);
    EXPECT_EQ(inGame(h).cScene(), 1);
}

TEST(SceneFlow, ScreenshotsOfTheDishChoice) {
    for (const char* locale : {"ko-KR", "en-US"}) {
        // The locale is an option of the harness, so each language needs a new game.
        GameHarness::Options o;
        o.locale = locale;
        GameHarness h(o);
        h.toTitle();
        h.toCooking();
        h.wait(1.2);
        EXPECT_TRUE(h.shown("guide"));
        h.screenshot(std::string("scene0_") + (locale[0] == 'k' ? "ko" : "en") + ".png");
    }
}

}  // namespace
