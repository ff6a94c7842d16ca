// The exit popup behind the BACK key, played through the real game.
#include <gtest/gtest.h>

#include <algorithm>

#include "GameHarness.h"
#include "engine/classic/Bitmap.h"
#include "engine/classic/SimpleButton.h"
#include "engine/classic/Sprite.h"
#include "engine/classic/Stage.h"
#include "engine/platform/App.h"
#include "engine/platform/Runtime.h"
#include "engine/render/Painter.h"
#include "engine/services/AdSdk.h"
#include "game/Assets.h"
#include "game/Game.h"
#include "game/ui/PopExit.h"

namespace {

using lumo::PopExit;

// Looks the child up afresh from the classic stage's root on each call. A popup that is not on the
// stage gives null, so callers check the result before using it. The cast is unchecked and relies
// on "popExit" being a Sprite.
eng::classic::DisplayObject* exitChild(GameHarness& h, const std::string& name) {
    auto* pop =
        static_cast<eng::classic::Sprite*>(h.app().classicStage().root().getChildByName("popExit"));
    return pop ? pop->getChildByName(name) : nullptr;
}

// Taps the middle of a popup button. The bounds are in the parent's coordinates, so the centre
// goes through the parent's localToGlobal before it becomes a window tap; a button at x 10 and 100
// wide is hit at parent x 60. A failed ASSERT here ends just this helper, and the calling test
// runs on.
void tapExitButton(GameHarness& h, const std::string& name) {
    auto* b = exitChild(h, name);
    ASSERT_NE(b, nullptr);
    auto r = b->bounds();
    auto g = b->parent()->localToGlobal({r.x + r.width / 2, r.y + r.height / 2});
    h.tapWindow(g.x, g.y);
}

TEST(PopExit, BackTwiceOpensAndClosesWithANewMediumRectangleEachTimeAndTheSceneUntouchable) {
    GameHarness::Options o;
    o.ads = "fill";
    GameHarness h(o);
    h.toTitle();
    h.wait(0.5);
    for (int round = 0; round < 2; ++round) {
        // With the trace emptied each round, the count of one below means that the second opening
        // asked for its own rectangle.
        h.clearTrace();
        h.back();
        h.frames(1);
        EXPECT_TRUE(PopExit::getInstance().visible);
        EXPECT_EQ(h.traceOf("adSdk",
                            {{"call", "showBanner"}, {"banner", "exitBanner"}, {"size", "300x250"}})
                      .size(),
                  1u);
        // Called without a name, this asks about the banner the title had before the popup. It
        // must be gone one frame after opening and back after closing.
        EXPECT_FALSE(eng::AdSdk::shared().bannerShown());
        h.wait(0.6);
        EXPECT_TRUE(eng::AdSdk::shared().bannerShown("exitBanner"));
        // A tap on the title's background reaches no part of the scene.
        EXPECT_FALSE(h.game()->touchable);
        // The same point starts the game once the popup is closed, so silence here is the popup's
        // doing and not a missed target.
        h.tap(240, 300);
        h.wait(1.2);
        EXPECT_TRUE(h.traceOf("startCheck").empty());
        h.back();
        h.frames(1);
        EXPECT_FALSE(PopExit::getInstance().visible);
        EXPECT_FALSE(eng::AdSdk::shared().bannerShown("exitBanner"));
        EXPECT_TRUE(h.game()->touchable);
        h.wait(0.6);
        EXPECT_TRUE(eng::AdSdk::shared().bannerShown());
    }
    // Counter-check for the taps inside the loop: the trace was last cleared when round two began,
    // so the single startCheck belongs to this tap.
    h.tap(240, 300);
    h.frames(2);
    EXPECT_EQ(h.traceOf("startCheck").size(), 1u);
}

TEST(PopExit, ButtonsInEachLanguageCancelClosesQuitEnds) {
    for (const char* locale : {"ko-KR", "en-US"}) {
        GameHarness::Options o;
        o.locale = locale;
        o.ads = "fill";
        GameHarness h(o);
        h.toTitle();
        // The default answer's four icons, from the game's own server.
        ASSERT_TRUE(h.framesUntil([&] { return h.traceOf("exitIconLoaded").size() == 4; }, 10));
        h.back();
        h.wait(0.6);
        auto* ok = static_cast<eng::classic::SimpleButton*>(exitChild(h, "exitOk"));
        ASSERT_NE(ok, nullptr);
        h.screenshot(std::string("exit_popup_") + locale + ".png");
        // The popup asks its question in the player's language, on the ribbon at its top.
        auto* title = static_cast<eng::classic::Bitmap*>(exitChild(h, "exitTitle"));
        ASSERT_NE(title, nullptr);
        EXPECT_TRUE(title->visible);
        // Korean expects exitTitle0000, the other language exitTitle0001.
        EXPECT_EQ(title->bitmapData,
                  lumo::Assets::getBitmap(std::string("exitTitle") +
                                          (std::string(locale) == "ko-KR" ? "0000" : "0001")));
        EXPECT_FLOAT_EQ(title->y, -310) << "its ribbon on the background's";
        // Both buttons and the four icons come from one shared page: one draw call for them
        // (which the solid quads of the test ad drawn over them join).
        const auto& calls = h.app().painter().lastFrameStats().batches;
        // A batch carries an object's name, and the shared one is found here under "exitOk".
        auto buttons = std::find_if(calls.begin(), calls.end(),
                                    [](const eng::FrameBatch& b) { return b.object == "exitOk"; });
        ASSERT_NE(buttons, calls.end());
        // Two buttons and four icons make six quads. It is a lower bound because the test ad's
        // quads may add to the batch.
        EXPECT_GE(buttons->quads, 6);
        EXPECT_EQ(h.traceOf("popup", {{"popup", "exit"}})[0]["lang"],
                  std::string(locale).substr(0, 2));
        tapExitButton(h, "exitCancel");
        EXPECT_FALSE(PopExit::getInstance().visible);
        EXPECT_EQ(h.traceOf("sound", {{"name", "csound1"}}).size(), 1u);
        // Cancel closed the popup, so it has to be opened again before quit can be tapped.
        h.back();
        h.frames(1);
        tapExitButton(h, "exitOk");
        EXPECT_EQ(h.traceOf("exit").size(), 1u);
        EXPECT_TRUE(eng::Runtime::shared().quitRequested());
    }
}

TEST(PopExit, LandscapeScreenTakesTheLandscapeLookScaledByHeight) {
    GameHarness::Options o;
    o.width = 800;
    o.height = 480;
    o.ads = "fill";
    GameHarness h(o);
    h.toTitle();
    ASSERT_TRUE(h.framesUntil([&] { return h.traceOf("exitIconLoaded").size() == 4; }, 10));
    h.back();
    h.wait(0.6);
    // A landscape window 480 high gives a scale of exactly 1.
    EXPECT_FLOAT_EQ(PopExit::getInstance().dScale(), 1.0f);
    // The latest request for the exit banner counts, and in landscape it must sit at the top
    // centre.
    EXPECT_EQ(
        h.traceOf("adSdk", {{"call", "showBanner"}, {"banner", "exitBanner"}}).back()["position"],
        eng::AdSdk::TOP_CENTER);
    h.screenshot("exit_popup_landscape.png");
}

}  // namespace
