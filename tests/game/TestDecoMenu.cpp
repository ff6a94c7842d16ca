#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "DishPlayer.h"
#include "GameHarness.h"
#include "ServerCase.h"
#include "StationPlayer.h"
#include "engine/display/Quad.h"
#include "engine/display/Stage.h"
#include "engine/platform/App.h"
#include "game/Game.h"
#include "game/objects/DisplayObj.h"
#include "game/objects/FinishedDish.h"
#include "game/objects/MenuObjDeco.h"
#include "game/screens/InGame.h"
#include "game/util/ScrollSprite.h"

namespace {

constexpr float STRIP_Y = 85;

class DecoMenu : public ::testing::Test {
  protected:
    explicit DecoMenu(const char* variant = "noOffers") : server(variant) {}
    void SetUp() override {
        p.startDish(0);
        h.wait(1.0);
        h.game()->inGame()->moveScene(9);
        ASSERT_TRUE(dp.pourSauce());
        h.wait(0.4);
    }
    lumo::ScrollSprite& strip() {
        return static_cast<lumo::MenuObjDeco&>(p.object("decoMenu")).strip();
    }
    float stripX() { return strip().inner().x; }
    size_t toppings() { return dp.dish().toppingCount(); }
    // A touch through the given x offsets from where it began, one frame apart, held still
    // before it ends at the last one (so the strip does not glide).
    void touchPath(float x, const std::vector<float>& path) {
        h.down(1, x, STRIP_Y);
        h.frames(1);
        for (float dx : path) {
            h.move(1, x + dx, STRIP_Y);
            h.frames(1);
        }
        h.frames(2);
        h.up(1, x + path.back(), STRIP_Y);
        h.frames(1);
    }
    // Drags by dx in small moves and holds still before lifting, so nothing glides.
    void slowDrag(float x, float dx) {
        h.down(1, x, STRIP_Y);
        h.frames(1);
        for (int i = 1; i <= 20; ++i) {
            h.move(1, x + dx * static_cast<float>(i) / 20, STRIP_Y);
            h.frames(1);
        }
        h.frames(2);
        h.up(1, x + dx, STRIP_Y);
    }

    // No reward button over the strip's right end ("noOffers").
    ServerCase server;
    GameHarness h{server.options()};
    StationPlayer p{h};
    DishPlayer dp{p};
};

TEST_F(DecoMenu, OnlyATouchEndingWithinFiveUnitsOfItsStartIsATap) {
    struct Case {
        std::vector<float> path;
        bool tap;
    };
    const Case cases[] = {
        {{5}, false},    {{-5}, false},   {{30}, false},     {{4.5f}, true},
        {{-4.5f}, true}, {{40, 3}, true}, {{-40, -4}, true}, {{-40, 0, 40, 6}, false},
        {{0}, true},
    };
    for (const Case& c : cases) {
        h.wait(1.0);  // the strip is back at rest
        const eng::Rectangle icon = *h.bounds("decoIcon1");
        const size_t before = toppings();
        const size_t clicks = h.traceOf("sound", {{"name", "SOUND_CLICK"}}).size();
        touchPath(icon.x + icon.width / 2, c.path);
        EXPECT_EQ(toppings(), before + (c.tap ? 1 : 0)) << "path ending at " << c.path.back();
        EXPECT_EQ(h.traceOf("sound", {{"name", "SOUND_CLICK"}}).size(), clicks + (c.tap ? 1 : 0));
    }
}

TEST_F(DecoMenu, StripStopsAtItsLimitsGlidesAndEasesBack) {
    // The 7-icon menu scrolls to at most -(6 x 125 + the last icon's width - 465).
    const float lastWidth = h.bounds("decoIcon6")->width;
    const float limit = -(6 * 125 + lastWidth - 465);
    EXPECT_FLOAT_EQ(strip().dragMin(), limit);
    slowDrag(400, -300);
    slowDrag(400, -300);
    h.wait(2.0);
    EXPECT_FLOAT_EQ(stripX(), limit);
    h.screenshot("deco_strip_scrolled.png");

    // Pulled past the end, it eases back by a fifth of the distance a frame.
    h.down(1, 400, STRIP_Y);
    h.frames(1);
    h.move(1, 300, STRIP_Y);
    h.frames(2);
    h.up(1, 300, STRIP_Y);
    std::vector<float> xs;
    for (int i = 0; i < 40; ++i) {
        h.frames(1);
        xs.push_back(stripX());
    }
    for (size_t i = 1; i < xs.size() && xs[i] != limit; ++i)
        EXPECT_NEAR(xs[i] - limit, (xs[i - 1] - limit) * 0.8f, 1e-3) << "frame " << i;
    EXPECT_FLOAT_EQ(xs.back(), limit);

    // A fast swipe back glides on, 5 % slower each frame, and bounces off the other end at a
    // fifth of its speed.
    h.drag(60, STRIP_Y, 150, STRIP_Y, 3);
    std::vector<float> speeds;
    std::vector<float> positions;
    for (int i = 0; i < 80; ++i) {
        positions.push_back(stripX());
        speeds.push_back(strip().dragSpeed());
        h.frames(1);
    }
    ASSERT_GT(speeds[0], 20);
    bool bounced = false;
    for (size_t i = 1; i < speeds.size() && speeds[i] != 0; ++i) {
        if (positions[i] == 0 && !bounced) {
            bounced = true;
            EXPECT_NEAR(speeds[i], speeds[i - 1] * -0.2f * 0.95f, 1e-3);
        } else if (!bounced) {
            EXPECT_NEAR(speeds[i], speeds[i - 1] * 0.95f, 1e-3) << "frame " << i;
            EXPECT_NEAR(positions[i] - positions[i - 1], speeds[i - 1], 1e-3);
        }
    }
    EXPECT_TRUE(bounced);
    h.wait(2.0);
    EXPECT_EQ(strip().dragSpeed(), 0);
    EXPECT_GE(stripX(), limit);
    EXPECT_LE(stripX(), 0);
}

// A strip whose items fit its window cannot scroll: any drag is pulled back to 0.
// Whatever the strip did before, a touch that begins and ends in place on an icon leaves it where
// it rests: its speed comes from this touch's own frames only. The icons stand in the menu's
// window, x 10-475, y 10-160.
TEST_F(DecoMenu, AStillTapLeavesTheStripWhereItRestsAfterAnyGesture) {
    for (const char* n : {"decoIcon0", "decoIcon6"}) {
        const eng::Rectangle icon = *h.bounds(n);
        EXPECT_FLOAT_EQ(icon.y, 10) << n;
        EXPECT_LE(icon.bottom(), 160) << n;
    }
    EXPECT_FLOAT_EQ(h.bounds("decoIcon0")->x, 10);
    const float limit = strip().dragMin();
    struct Case {
        const char* name;
        std::function<void()> before;
        std::optional<float> rest;  // none: wherever a glide ends
    };
    const Case cases[] = {
        {"pulled past the start", [&] { slowDrag(80, 120); }, 0},
        {"scrolled to the end", [&] { slowDrag(400, -300), slowDrag(400, -300); }, limit},
        {"pulled past the end", [&] { slowDrag(300, -150); }, limit},
        {"flung", [&] { h.drag(60, STRIP_Y, 200, STRIP_Y, 3); }, std::nullopt},
        {"nothing before", [] {}, std::nullopt},
    };
    for (const Case& c : cases) {
        c.before();
        h.wait(1.5);
        const float rest = stripX();
        if (c.rest) {
            ASSERT_FLOAT_EQ(rest, *c.rest) << c.name;
        }
        // The icon in the middle of the window, under a finger that does not move.
        float x = 240;
        while (p.underFinger({x, STRIP_Y}).rfind("decoIcon", 0) != 0) x += 10;
        h.tap(x, STRIP_Y);
        for (int i = 0; i < 20; ++i) {
            EXPECT_FLOAT_EQ(stripX(), rest) << c.name << ", frame " << i;
            h.frames(1);
        }
        if (h.shown("displayObj")) {
            h.wait(0.4);
            h.tapOn("backBtn");
            h.wait(0.4);
        }
    }
}

TEST_F(DecoMenu, AStripThatFitsIsPulledBackFromEitherSide) {
    auto fixture = std::make_unique<lumo::ScrollSprite>();
    fixture->setPosition(10, 700);
    std::vector<eng::DisplayObject*> items;
    auto shelf = std::make_unique<eng::Sprite>();
    for (int i = 0; i < 3; ++i)
        items.push_back(shelf->addChild(std::make_unique<eng::Quad>(100, 60)));
    fixture->initData(items, {0, 0, 465, 60}, lumo::ScrollSprite::ROW, 125, true);
    fixture->init();
    lumo::ScrollSprite* s = h.app().stage().addChild(std::move(fixture));
    EXPECT_EQ(s->dragMin(), 0);
    for (float dx : {120.f, -120.f}) {
        h.drag(60, 730, 60 + dx, 730, 4);
        h.wait(1.0);
        EXPECT_EQ(s->inner().x, 0) << dx;
    }
    eng::EventDispatcher::destroyWhenIdle(s->removeFromParent());
}

TEST_F(DecoMenu, PickerIsModalAndPicksOnTouchBegan) {
    dp.tapCategory(4);
    ASSERT_TRUE(h.shown("displayObj"));
    h.wait(0.4);
    h.screenshot("deco_picker_open.png");
    const eng::Rectangle mk = *h.bounds("mk");
    EXPECT_EQ(mk, (eng::Rectangle{0, 0, 480, 800}));
    const size_t before = toppings();
    h.tap(405, 695);  // where the next button is
    h.tap(190, 126);  // a strip icon, between two rows of items
    h.wait(0.5);
    EXPECT_TRUE(h.traceOf("clearScene").empty());
    EXPECT_EQ(toppings(), before);
    EXPECT_TRUE(h.shown("displayObj"));

    // Two rows of four for a category of six items.
    const auto* page = static_cast<eng::Sprite*>(h.find("pickerPage4"));
    ASSERT_EQ(page->numChildren(), 6);
    EXPECT_EQ(page->getChildAt(5)->x, 78 + 110);
    EXPECT_EQ(page->getChildAt(5)->y, 72 + 107);

    const eng::Rectangle item = page->getChildByName("3")->getBounds(nullptr);
    h.down(1, item.x + item.width / 2, item.y + item.height / 2);
    h.frames(1);
    EXPECT_EQ(toppings(), before + 1);
    EXPECT_EQ(h.findAll("decoObj40003").size(), 1u);
    h.up(1, item.x + item.width / 2, item.y + item.height / 2);
    h.wait(0.3);
    EXPECT_FALSE(h.shown("displayObj"));

    dp.tapCategory(5);
    ASSERT_TRUE(h.shown("displayObj"));
    h.wait(0.4);
    h.tapOn("backBtn");
    h.wait(0.3);
    EXPECT_FALSE(h.shown("displayObj"));
    EXPECT_EQ(toppings(), before + 1);
}

// The server's install offer shows the reward button over the top right.
class DecoMenuWithOffer : public DecoMenu {
  protected:
    DecoMenuWithOffer() : DecoMenu("") {}
};

float overlap(const eng::Rectangle& a, const eng::Rectangle& b) {
    const float w = std::min(a.right(), b.right()) - std::max(a.x, b.x);
    const float h = std::min(a.bottom(), b.bottom()) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

// Of `cells`, the one that lies most under `button`.
eng::DisplayObject* under(const eng::Rectangle& button,
                          const std::vector<eng::DisplayObject*>& cells) {
    eng::DisplayObject* best = nullptr;
    for (auto* cell : cells)
        if (overlap(cell->getBounds(nullptr), button) >
            (best ? overlap(best->getBounds(nullptr), button) : 0))
            best = cell;
    return best;
}

// While a picker or the painting tools are open the reward button steps aside, so that the cell
// under it takes its tap; it comes back when they close.
TEST_F(DecoMenuWithOffer, TheCellUnderTheRewardButtonPicksItsItem) {
    ASSERT_TRUE(h.shown("adfreeBtn"));
    const eng::Rectangle button = *h.bounds("adfreeBtn");
    dp.tapCategory(4);
    h.wait(0.4);
    ASSERT_TRUE(h.shown("displayObj"));
    EXPECT_FALSE(h.shown("adfreeBtn"));
    auto* page = static_cast<eng::Sprite*>(h.find("pickerPage4"));
    std::vector<eng::DisplayObject*> cells;
    for (int i = 0; i < page->numChildren(); ++i) cells.push_back(page->getChildAt(i));
    eng::DisplayObject* cell = under(button, cells);
    ASSERT_TRUE(cell) << "a cell lies under the button";
    h.screenshot("deco_picker_with_offer.png");
    const size_t before = toppings();
    const float x = std::max(button.x, cell->getBounds(nullptr).x) + 10;
    const float y = std::max(button.y, cell->getBounds(nullptr).y) + 10;
    h.tap(x, y);
    EXPECT_EQ(toppings(), before + 1);
    EXPECT_EQ(h.findAll("decoObj4000" + cell->name).size(), 1u);
    EXPECT_FALSE(h.shown("adZemInstallSp")) << "no offer popup";
    h.wait(0.4);
    EXPECT_FALSE(h.shown("displayObj"));
    EXPECT_TRUE(h.shown("adfreeBtn"));

    // The painting tools: a stroke there paints, the brush picker's cell there picks.
    dp.next();
    h.wait(2.2 + 0.6);
    ASSERT_TRUE(h.shown("ending"));
    h.wait(2.0);
    EXPECT_TRUE(h.shown("adfreeBtn"));
    h.tapOn("decoBtn");
    h.frames(1);
    EXPECT_FALSE(h.shown("adfreeBtn"));
    h.clearTrace();
    h.drag(button.x + 5, button.y + 10, button.right() - 5, button.bottom() - 10, 6);
    EXPECT_FALSE(h.shown("adZemInstallSp")) << "no offer popup";
    h.tapOn("drawBtn");
    h.wait(0.4);
    std::vector<eng::DisplayObject*> swatches;
    for (int i = 0; h.find("swatch" + std::to_string(i)); ++i)
        swatches.push_back(h.find("swatch" + std::to_string(i)));
    eng::DisplayObject* swatch = under(button, swatches);
    ASSERT_TRUE(swatch) << "a swatch lies under the button";
    EXPECT_FALSE(h.shown("adfreeBtn"));
    h.screenshot("ending_picker_with_offer.png");
    const eng::Rectangle sb = swatch->getBounds(nullptr);
    h.tap(std::max(button.x, sb.x) + 8, std::max(button.y, sb.y) + 8);
    h.wait(0.4);
    EXPECT_FALSE(h.shown("colorObj")) << "the swatch was picked";
    EXPECT_FALSE(h.shown("adZemInstallSp"));
    h.tapOn("replayBtn");  // leaves decoration mode
    h.frames(1);
    EXPECT_TRUE(h.shown("adfreeBtn"));
}

TEST(DecoPicker, GridHasFourColumnsUpToTwentyItemsAndFiveAbove) {
    struct Case {
        int i, count;
        eng::Point at;
        float anchor;
    };
    for (const Case& c :
         {Case{0, 6, {78, 72}, 49}, Case{5, 6, {188, 179}, 49}, Case{19, 20, {408, 500}, 49},
          Case{0, 21, {50, 60}, 43}, Case{21, 25, {146, 412}, 43}}) {
        const eng::Point at = lumo::DisplayObj::gridPlace(c.i, c.count);
        EXPECT_EQ(at.x, c.at.x) << c.i << " of " << c.count;
        EXPECT_EQ(at.y, c.at.y) << c.i << " of " << c.count;
        EXPECT_EQ(lumo::DisplayObj::gridAnchor(c.count), c.anchor);
    }
}

}  // namespace
