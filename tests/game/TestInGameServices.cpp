/*
 * Puts one picture after another behind the cooking screen and checks its place, its turn and its
 * depth, then takes the last one away. The same screen is used throughout, so each setBg must
 * clear what the one before it left.
 */
#include <gtest/gtest.h>

#include "GameHarness.h"
#include "engine/textures/BitmapData.h"
#include "engine/textures/Texture.h"
#include "game/Game.h"
#include "game/screens/InGame.h"

namespace {

// A photo set behind the dish: centred, turned upright when it was taken sideways (800 wide).
TEST(InGameServices, CustomBackgroundIsCentredAndTurnedUpright) {
    GameHarness h;
    h.toTitle();
    h.toCooking();
    lumo::InGame& game = *h.game()->inGame();
    struct Case {
        int w, h;
        float rotation;
    } cases[] = {{800, 480, 1.5707964f}, {480, 800, 0}, {600, 600, 0}};
    for (const auto& c : cases) {
        game.setBg(eng::Texture::fromBitmapData(eng::BitmapData(c.w, c.h, false, 0xFF336699)));
        ASSERT_EQ(h.findAll("customBg").size(), 1u) << "a new background replaces the old one";
        auto* bg = h.find("customBg");
        // A quarter turn makes the 800 by 480 picture cover 480 by 800, centred on 240, 400.
        EXPECT_FLOAT_EQ(bg->rotation, c.rotation) << c.w;
        auto r = bg->getBounds(nullptr);
        EXPECT_NEAR(r.x + r.width / 2, 240, 0.5) << c.w;
        EXPECT_NEAR(r.y + r.height / 2, 400, 0.5) << c.w;
        EXPECT_EQ(game.getChildIndex(bg), 0) << "below everything";
    }
    // The last picture, 600 square, keeps its own width and is not shrunk to 480.
    EXPECT_NEAR(h.bounds("customBg")->width, 600, 0.5);
    EXPECT_FALSE(h.shown("gameT"));
    EXPECT_FALSE(h.shown("gameB"));
    game.unsetBg();
    h.frames(1);
    EXPECT_EQ(h.find("customBg"), nullptr);
}

}  // namespace
