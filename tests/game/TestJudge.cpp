#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameHarness.h"
#include "StationPlayer.h"
#include "engine/platform/App.h"
#include "engine/platform/Runtime.h"
#include "engine/runner/Monkey.h"
#include "game/Game.h"
#include "game/Main.h"
#include "game/bot/AutoPlay.h"
#include "game/screens/InGame.h"

using lumo::AutoPlay;

namespace {

std::vector<int> scenes(const GameHarness& h) {
    std::vector<int> out;
    for (const auto& line : h.traceOf("scene")) out.push_back(line["scene"]);
    return out;
}

}  // namespace

// The monkey leaves the game anywhere: here half into the first cut, the exit popup open and the
// app in the background. The bot says where it stands, gives up with that place when its time is
// too short, and otherwise closes the popup, comes back and cooks on to the ending.
TEST(Judge, PlaysOnFromAStationLeftWithTheExitPopupOpenInTheBackground) {
    GameHarness h;
    lumo::StationPlayer hand(h);
    hand.startDish(0);
    h.wait(1.5);
    ASSERT_EQ(h.game()->inGame()->cScene(), 1);
    hand.grab("knife");
    hand.moveBy(-40, 30);
    hand.release();
    h.back();
    h.deactivate();

    const std::string where = AutoPlay(h).where();
    EXPECT_NE(where.find("in scene 1, station MenuObjCut, dish jajangmyeon"), std::string::npos)
        << where;
    EXPECT_NE(where.find("in the background"), std::string::npos) << where;
    EXPECT_NE(where.find("the exit popup open"), std::string::npos) << where;

    const std::string stuck = AutoPlay::judge(h.app(), h.main(), 0, 3);
    EXPECT_EQ(stuck.rfind("no ending screen within 3 s, in scene 1, station MenuObjCut", 0), 0u)
        << stuck;

    h.clearTrace();
    EXPECT_EQ(AutoPlay::judge(h.app(), h.main(), 0), "");
    EXPECT_TRUE(h.shown("ending"));
    EXPECT_TRUE(h.app().active());
    EXPECT_FALSE(h.classicBounds("popExit"));
    EXPECT_EQ(scenes(h), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_TRUE(h.traceOf("exit").empty());
}

// From the title screen, with full-screen ads filling: the bot starts the dish it is given and
// closes every ad on the way.
TEST(Judge, PlaysADishFromTheTitleThroughFillingAds) {
    GameHarness::Options options;
    options.ads = "fill";
    GameHarness h(options);
    h.toTitle();
    EXPECT_EQ(AutoPlay::judge(h.app(), h.main(), 1), "");
    EXPECT_TRUE(h.shown("ending"));
    EXPECT_EQ(scenes(h), (std::vector<int>{0, 11, 12, 13, 14, 15, 16}));
}

// The exit popup's quit, and the OK of the second connection error, would end a monkey run
// before its events: the monkey's fingers never start on them, though they open the exit popup and
// press its other button.
TEST(Judge, MonkeyKeepsOffTheQuitButtons) {
    for (const bool connectionLost : {false, true}) {
        SCOPED_TRACE(connectionLost ? "conn_err2" : "exit popup");
        GameHarness h;
        h.toTitle();
        eng::Monkey monkey(3, 150);
        monkey.keepOff(h.main().quitControls());
        if (connectionLost)
            h.main().showPopup("conn_err2");
        else
            h.back();
        while (!monkey.finished()) {
            monkey.update(h.app());
            h.frames(1);
        }
        EXPECT_FALSE(eng::Runtime::shared().quitRequested());
        EXPECT_TRUE(h.traceOf("exit").empty());
        if (connectionLost) {
            EXPECT_TRUE(h.traceOf("popupButton", {{"popup", "message"}}).empty());
            continue;
        }
        EXPECT_FALSE(h.traceOf("popup", {{"popup", "exit"}}).empty());
        EXPECT_FALSE(h.traceOf("popupButton", {{"popup", "exit"}, {"button", "cancel"}}).empty());
        EXPECT_TRUE(h.traceOf("popupButton", {{"popup", "exit"}, {"button", "quit"}}).empty());
    }
}
