/*
 * Plays both dishes from the serving scene to the last bite and checks the dish as a set of
 * movable pictures and later as one baked picture. A test pours the sauce, decorates, drags a
 * topping and presses next, after which the toppings exist only as pixels. Bites are then judged
 * by the alpha of chosen points before and after, and by the sounds in the trace. The noodle test
 * also replays, to see that nothing of the eaten dish is left.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DishPlayer.h"
#include "GameHarness.h"
#include "StationPlayer.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Sprite.h"
#include "engine/textures/BitmapData.h"
#include "engine/textures/RenderTexture.h"
#include "game/Game.h"
#include "game/objects/FinishedDish.h"
#include "game/screens/InGame.h"

namespace {

lumo::InGame& inGame(lumo::GameDriver& h) {
    return *h.game()->inGame();
}

// The casts are unchecked, so the dish must exist and the part must be a movie clip somewhere
// inside it.
int frameOf(GameHarness& h, const std::string& dish, const std::string& part) {
    auto* d = static_cast<eng::Sprite*>(h.find(dish));
    auto* clip = static_cast<eng::MovieClip*>(d->findByName(part));
    return clip->currentFrame();
}

// Fractions are cut off, not rounded. The result runs from 0, bitten away or empty, to 255, fully
// opaque.
uint8_t alphaAt(const eng::BitmapData& b, float x, float y) {
    return b.getPixel32(static_cast<int>(x), static_cast<int>(y)) >> 24;
}

// Straight to the serving scene (the road to it is walked by the scene-flow tests), through
// scenes that end the stations left behind.
void serve(StationPlayer& p, int kind) {
    p.startDish(kind);
    p.harness().wait(1.0);
    for (int scene : kind == 0 ? std::vector<int>{9} : std::vector<int>{12, 13, 15})
        inGame(p.harness()).moveScene(scene);
}

TEST(FinishedDish, NoodlesServedDecoratedDraggedBakedAndEatenBiteByBite) {
    GameHarness h;
    StationPlayer p(h);
    DishPlayer dp(p);
    serve(p, 0);
    ASSERT_TRUE(dp.pourSauce());
    h.wait(0.4);
    h.screenshot("dish_jajang_sauced.png");

    dp.decorateEverything(2);
    // "deco0" 2 sets both bowl pictures; every other category adds its picture.
    EXPECT_EQ(frameOf(h, "jajang", "dishT"), 2);
    EXPECT_EQ(frameOf(h, "jajang", "dishB"), 2);
    // Categories 4 to 6 show the chosen item in the last digit, here 2, while the first three use
    // picture 0000 whatever the item.
    for (const char* t : {"decoObj10000", "decoObj20000", "decoObj30000", "decoObj40002",
                          "decoObj50002", "decoObj60002"})
        EXPECT_EQ(h.findAll(t).size(), 1u) << t;
    // The same item twice gives two pictures that move on their own.
    dp.tapCategory(1);
    const auto twins = h.findAll("decoObj10000");
    ASSERT_EQ(twins.size(), 2u);
    const float stillX = twins[0]->x;
    // Of the two pictures at the same place the later one takes the touch. The first must keep its
    // x, which shows that they share no position.
    dp.dragTopping("decoObj10000", -130, 100);  // off the food, over the rim
    EXPECT_FLOAT_EQ(twins[0]->x, stillX);
    EXPECT_NEAR(twins[1]->x, h.findAll("decoObj10000")[1]->x, 0);
    const eng::Rectangle offFood = twins[1]->getBounds(nullptr);
    h.screenshot("dish_jajang_decorated.png");

    dp.next();
    h.wait(2.5);
    ASSERT_EQ(inGame(h).cScene(), 10);
    // Baked: the toppings are gone as pictures but stand in the baked picture where they lay.
    lumo::FinishedDish& dish = static_cast<lumo::FinishedDish&>(*h.find("jajang"));
    // The topping's centre is worked out from the bounds it had after the drag, and is read in the
    // baked picture to show that baking kept the place.
    EXPECT_TRUE(h.findAll("decoObj10000").empty());
    const float tx = offFood.x + offFood.width / 2, ty = offFood.y + offFood.height / 2;
    const float nx = 240, ny = 300;  // the middle of the noodles
    auto before = dish.baked().toBitmapData();
    // Both points must be opaque beforehand; otherwise an alpha of 0 after the bites would prove
    // nothing.
    ASSERT_GT(alphaAt(before, tx, ty), 200);
    ASSERT_GT(alphaAt(before, nx, ny), 200);

    // Rapid bites on the noodles: a pop each, a slurp only once the last one has ended.
    h.wait(1.0);
    h.clearTrace();
    for (int i = 0; i < 12; ++i) {
        // The bites go from x 180 to 290 with y changing between 300 and 320. The seventh, i = 6,
        // falls exactly on (240, 300), the point read afterwards. With the bite on the topping
        // that makes 13 pops.
        dp.bite(nx - 60 + 10 * i, ny + (i % 2) * 20);
        h.frames(4);
    }
    dp.bite(tx, ty);
    h.wait(2.0);
    EXPECT_EQ(h.traceOf("sound", {{"name", "SOUND_ppok_LOW"}}).size(), 13u);
    // Starts and ends are gathered in trace order, so each slurp after the first can be compared
    // with the end of the one before it. Having fewer starts than bites shows that some bites made
    // no slurp.
    std::vector<double> starts, ends;
    for (const auto& l : h.trace()) {
        if (l.value("name", "") != "SOUND_EAT_NOODLE") continue;
        if (l["kind"] == "sound") starts.push_back(l["t"]);
        if (l["kind"] == "soundEnd") ends.push_back(l["t"]);
    }
    ASSERT_GE(starts.size(), 2u) << "the slurp never came again";
    EXPECT_LT(starts.size(), 13u);
    for (size_t i = 1; i < starts.size(); ++i) {
        ASSERT_GE(ends.size(), i);
        EXPECT_GE(starts[i], ends[i - 1]) << "slurp " << i << " overlapped the one before";
    }
    auto after = dish.baked().toBitmapData();
    EXPECT_EQ(alphaAt(after, nx, ny), 0);
    EXPECT_EQ(alphaAt(after, tx, ty), 0) << "a topping off the food is bitten like the food";
    EXPECT_GT(alphaAt(after, 240, 250), 200) << "unbitten noodles stay";

    // One fortune per dish.
    h.tapOn("cookie");
    h.tapOn("cookie");
    EXPECT_EQ(h.traceOf("toast").size(), 1u);
    EXPECT_EQ(frameOf(h, "jajang", "cookie"), 1);
    h.screenshot("dish_jajang_half_eaten.png");

    // A replay serves a clean dish.
    h.tapOn("replayBtn");
    h.wait(1.0);
    h.tapOn("choicePanel0");
    h.wait(1.0);
    inGame(h).moveScene(9);
    h.wait(0.2);
    auto* handle = static_cast<eng::MovieClip*>(
        static_cast<eng::Sprite*>(h.find("jajang"))->getChildByName("handle"));
    EXPECT_EQ(handle->rotation, 0);
    EXPECT_EQ(handle->currentFrame(), 0);
    EXPECT_EQ(handle->alpha, 1);
    EXPECT_EQ(frameOf(h, "jajang", "dishT"), 0);
    EXPECT_EQ(frameOf(h, "jajang", "dishB"), 0);
    EXPECT_EQ(frameOf(h, "jajang", "cookie"), 0);
    // The reference was taken before the replay and is still used here: the test relies on the
    // dish object being emptied and used again, not replaced.
    EXPECT_EQ(dish.toppingCount(), 0u);
    auto fresh = dish.baked().toBitmapData();
    // Both points were opaque before the first bite, and the second was still uneaten, so paint
    // here would be left over from the last dish.
    EXPECT_EQ(alphaAt(fresh, tx, ty), 0);
    EXPECT_EQ(alphaAt(fresh, 240, 250), 0);
    EXPECT_TRUE(h.shown("noodle"));
    EXPECT_FALSE(h.shown("jajang") &&
                 static_cast<eng::Sprite*>(h.find("jajang"))->getChildByName("jajang")->visible);
    ASSERT_TRUE(dp.pourSauce());
    h.tapOn("cookie");  // not before the ending
    EXPECT_TRUE(h.traceOf("toast").empty() || h.traceOf("toast").size() == 1u);
}

TEST(FinishedDish, PorkServedDecoratedAndEatenWithACrunchEachBite) {
    GameHarness h;
    StationPlayer p(h);
    DishPlayer dp(p);
    serve(p, 1);
    ASSERT_TRUE(dp.pourSauce());
    dp.decorateEverything(4);
    EXPECT_EQ(frameOf(h, "tangsoo", "dishT"), 4);
    for (const char* t :
         {"decoObj10000", "sesame0000", "decoObj40004", "decoObj50004", "decoObj60004"})
        EXPECT_EQ(h.findAll(t).size(), 1u) << t;
    // One sesame picture is there already from decorating; this tap adds a second one of the same
    // name.
    dp.tapCategory(0 + 8);
    EXPECT_EQ(h.findAll("sesame0000").size(), 2u);
    dp.dragTopping("decoObj50004", -60, 40);
    h.screenshot("dish_tangsoo_decorated.png");
    dp.next();
    h.wait(3.5);
    ASSERT_EQ(inGame(h).cScene(), 16);
    lumo::FinishedDish& dish = static_cast<lumo::FinishedDish&>(*h.find("tangsoo"));
    ASSERT_GT(alphaAt(dish.baked().toBitmapData(), 240, 320), 200);
    h.clearTrace();
    for (int i = 0; i < 5; ++i) {
        // The bites stand 20 units apart from x 200, so the third one lands on 240, the point read
        // below.
        dp.bite(200 + 20 * i, 320);
        h.frames(3);
    }
    // Bites only 3 frames apart must still give five crunches: unlike the slurp, this sound does
    // not wait for the last one to end.
    EXPECT_EQ(h.traceOf("sound", {{"name", "SOUND_EAT_COOKIE3"}}).size(), 5u);
    EXPECT_EQ(alphaAt(dish.baked().toBitmapData(), 240, 320), 0);
    h.tapOn("cookie");
    h.tapOn("cookie");
    EXPECT_EQ(h.traceOf("toast").size(), 1u);
    h.screenshot("dish_tangsoo_half_eaten.png");
}

}  // namespace
