// The ad manager with the desktop test ads: fill settings, interstitial decisions and shares,
// the banner, and the ad-free reward offers, played through the real game.
#include <gtest/gtest.h>

#include <map>

#include "GameHarness.h"
#include "ServerCase.h"
#include "engine/classic/Sprite.h"
#include "engine/classic/Stage.h"
#include "engine/core/Random.h"
#include "engine/platform/App.h"
#include "engine/services/AdSdk.h"
#include "engine/services/DeviceServicesStandIn.h"
#include "game/Game.h"
#include "game/Main.h"
#include "game/manager/AdMgr.h"

namespace {

using lumo::AdMgr;

// Null means the same to the callers whether the ad layer does not exist yet or holds no child of
// that name: the overlay is not on screen.
eng::classic::DisplayObject* overlay(GameHarness& h, const std::string& name) {
    auto* layer =
        static_cast<eng::classic::Sprite*>(h.app().classicStage().root().getChildByName("adLayer"));
    return layer ? layer->getChildByName(name) : nullptr;
}

// Taps the centre of a button by adding its bounds to the panel's position. A panel at 40, 200
// with a button at 10, 20 of 60 x 30 is tapped at 80, 235. A failed ASSERT returns from this
// helper alone; the calling test runs on.
void tapOverlay(GameHarness& h, const std::string& panel, const std::string& button) {
    auto* p = static_cast<eng::classic::Sprite*>(overlay(h, panel));
    ASSERT_NE(p, nullptr) << panel;
    auto* b = p->getChildByName(button);
    ASSERT_NE(b, nullptr) << button;
    auto r = b->bounds();
    h.tapWindow(p->x + r.x + r.width / 2, p->y + r.y + r.height / 2);
}

// The server is read only during this call, for its address, but it has to outlive the game that
// uses it. Without one the harness keeps its embedded server.
GameHarness::Options filled(const std::string& ads, const std::string& offerwall = "nofill",
                            const ServerCase* server = nullptr) {
    GameHarness::Options o = server ? server->options() : GameHarness::Options{};
    o.ads = ads;
    o.offerwall = offerwall;
    return o;
}

struct FillCase {
    std::string ads;
    int tries;              // of the title's start check
    bool adAtNewDish;       // the request of probability 1 as the dish choice opens
    // In seconds of the trace's clock, compared with the "t" of the first interstitialReceived.
    double firstReadyTime;  // -1: never
};

// Listings show the case by its setting, not its raw bytes.
void PrintTo(const FillCase& c, std::ostream* out) {
    *out << c.ads;
}

class AdFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(AdFill, TitleTriesAndTheAdOfANewDishMeetTheSetting) {
    const auto& c = GetParam();
    GameHarness h(filled(c.ads));
    h.toTitle();
    h.tap(240, 450);
    h.wait(5);
    // One trace entry a try: with an ad ready the first try is enough, otherwise the check goes
    // through all five.
    EXPECT_EQ(h.traceOf("startCheck").size(), static_cast<size_t>(c.tries));
    auto received = h.traceOf("adSdk", {{"event", "interstitialReceived"}});
    if (c.firstReadyTime < 0) {
        EXPECT_TRUE(received.empty());
        // Failed loads are asked again every 3 s.
        auto failed = h.traceOf("adSdk", {{"event", "interstitialFailed"}});
        ASSERT_GE(failed.size(), 2u);
        // The retry starts after 3 s, and the rest of the 3.5 s passes before that load is
        // reported as failed.
        EXPECT_NEAR(failed[1]["t"].get<double>() - failed[0]["t"].get<double>(), 3.5, 0.05);
    } else {
        // The slow ad arrives at 8.0. These 4 s on top of the 5 above carry the clock past it, so
        // it is received, though too late for the new dish.
        h.wait(4);
        ASSERT_FALSE(h.traceOf("adSdk", {{"event", "interstitialReceived"}}).empty());
        EXPECT_NEAR(h.traceOf("adSdk", {{"event", "interstitialReceived"}})[0]["t"].get<double>(),
                    c.firstReadyTime, 0.05);
    }
    auto asked = h.traceOf("ad", {{"call", "showFullBanner"}, {"prob", 1}});
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0]["shown"], c.adAtNewDish);
    EXPECT_EQ(overlay(h, "adInterstitial") != nullptr, c.adAtNewDish);
    // An interstitial hides the scene while it is open, so the game's visibility is the opposite
    // of the ad's.
    EXPECT_EQ(h.game()->visible, !c.adAtNewDish);
}

// The setting becomes the end of the test's name, so it has to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Settings, AdFill,
                         ::testing::Values(FillCase{"fill", 1, true, 0.5},
                                           FillCase{"nofill", 5, false, -1},
                                           FillCase{"slow", 5, false, 8.0}),
                         [](const auto& info) { return info.param.ads; });

TEST(AdMgr, InterstitialHidesSceneAndBannerUntilClosedThenCachesTheNext) {
    GameHarness h(filled("fill"));
    h.toTitle();
    h.wait(0.5);
    EXPECT_TRUE(eng::AdSdk::shared().bannerShown());
    h.screenshot("ads_banner_bottom.png");
    // On the way to cooking the new dish makes its request of probability 1, which the filled SDK
    // meets with an interstitial.
    h.toCooking();
    ASSERT_NE(overlay(h, "adInterstitial"), nullptr);
    EXPECT_FALSE(h.game()->visible);
    EXPECT_FALSE(eng::AdSdk::shared().bannerShown());
    EXPECT_FALSE(h.app().sceneInputEnabled());
    h.screenshot("ads_interstitial.png");
    // Leaves out the load made at the start, so the single cacheInterstitial counted below is the
    // one caused by closing.
    h.clearTrace();
    tapOverlay(h, "adInterstitial", "adClose");
    // Slightly longer than the 0.5 s a filled load takes, so the next ad is already there when
    // havePreload is asked.
    h.wait(0.6);
    EXPECT_EQ(overlay(h, "adInterstitial"), nullptr);
    EXPECT_TRUE(h.game()->visible);
    EXPECT_TRUE(h.app().sceneInputEnabled());
    EXPECT_TRUE(eng::AdSdk::shared().bannerShown());
    EXPECT_EQ(h.traceOf("adSdk", {{"call", "cacheInterstitial"}}).size(), 1u);
    EXPECT_TRUE(AdMgr::getInstance().havePreload());
}

TEST(AdMgr, BannerAtTheTopWhenTheServerSaysT) {
    // Declared before the harness, so it is destroyed after it and the game never runs without its
    // server.
    ServerCase server("bannerTop");
    GameHarness h(filled("fill", "nofill", &server));
    h.toTitle();
    h.wait(0.6);
    auto* banner = overlay(h, "adBanner");
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->y, 0);
    h.screenshot("ads_banner_top.png");
}

// Shares over many seeded decisions; neither network fills, so each decision tries both.
TEST(AdMgr, SharesDecideWhichNetworkIsAskedFirst) {
    struct Case {
        const char* variant;
        // Expected part of the decisions that ask admob first. At 0.75 about 600 of the 800 do,
        // and the tolerance of 0.05 accepts roughly 560 to 640.
        double admobShare;
        // In these cases the offerwall is prepared just where it has a share of its own; at an
        // admob share of 1.0 no PREPARE is traced.
        bool tnkPrepared;
    };
    for (const Case& c :
         {Case{"shares31", 0.75, true}, Case{"scoresZero", 1.0, false}, Case{"", 1.0, false}}) {
        SCOPED_TRACE(c.variant);
        ServerCase server(c.variant);
        GameHarness h(server.options());
        h.toTitle();
        EXPECT_DOUBLE_EQ(AdMgr::getInstance().admobFullScore(), c.admobShare);
        EXPECT_EQ(h.traceOf("offerwall", {{"call", "PREPARE"}}).empty(), !c.tnkPrepared);
        // The first decision is the new dish's; the others follow it.
        h.toCooking();
        const int n = 800;
        // Starts at 1 because reaching cooking has already made one decision: 1 + 799 gives the
        // 800 counted below.
        for (int i = 1; i < n; ++i) AdMgr::getInstance().showFullBanner(1);
        const auto first = h.traceOf("ad", {{"call", "showFullBanner"}, {"first", "admob"}});
        EXPECT_EQ(h.traceOf("ad", {{"call", "showFullBanner"}, {"prob", 1}}).size(),
                  static_cast<size_t>(n));
        EXPECT_NEAR(static_cast<double>(first.size()) / n, c.admobShare, 0.05);
    }
}

TEST(AdMgr, OfferwallServesWhenTheSdkHasNothingAndItsCloseBringsTheBannerBack) {
    ServerCase server("shares31");
    GameHarness h(filled("nofill", "fill", &server));
    h.toTitle();
    h.wait(1);
    int byTnk = 0;
    // An attempt may come back empty, so up to 20 are made. The loop ends at the first success,
    // leaving a single ad open for the rest of the test.
    for (int i = 0; i < 20 && !byTnk; ++i)
        if (AdMgr::getInstance().showFullBanner(1)) ++byTnk;
    ASSERT_EQ(byTnk, 1);
    EXPECT_EQ(h.traceOf("ad", {{"call", "showFullBanner"}, {"shown", true}})[0]["by"], "tnk");
    ASSERT_NE(overlay(h, "offerwallAd"), nullptr);
    EXPECT_TRUE(h.game()->visible);  // the scene stays behind the offerwall
    h.screenshot("ads_offerwall.png");
    // The offerwall was already prepared earlier in this game; clearing the trace makes sure that
    // the PREPARE and visibleAd found below come from the close.
    h.clearTrace();
    tapOverlay(h, "offerwallAd", "adCloseOfferwall");
    h.wait(0.6);
    EXPECT_EQ(overlay(h, "offerwallAd"), nullptr);
    EXPECT_FALSE(h.traceOf("offerwall", {{"call", "PREPARE"}}).empty());
    EXPECT_FALSE(h.traceOf("ad", {{"call", "visibleAd"}, {"show", true}}).empty());
}

TEST(AdMgr, ProbabilityAndTheAdFreeSwitch) {
    {
        // Missing probability: nothing after a clear, while the request with probability 1
        // goes on.
        ServerCase server("noProbability");
        GameHarness h(server.options());
        h.toTitle();
        // -1 leaves the probability to the server's answer, which has none here. A request that
        // goes through and finds no ad is traced as by "none", so no such entry in 50 calls means
        // that none got as far as asking a network.
        for (int i = 0; i < 50; ++i) EXPECT_FALSE(AdMgr::getInstance().showFullBanner(-1));
        EXPECT_TRUE(h.traceOf("ad", {{"call", "showFullBanner"}, {"by", "none"}}).empty());
        AdMgr::getInstance().showFullBanner(1);
        EXPECT_EQ(h.traceOf("ad", {{"call", "showFullBanner"}, {"by", "none"}}).size(), 1u);
    }
    // The block above has already ended the first game and its server, so this pair starts on its
    // own.
    ServerCase server("adfreeFromStart");
    GameHarness h(server.options());
    h.toTitle();
    h.toCooking();
    // The new dish's request is still traced, but as by "off": with the ad-free switch on, even
    // probability 1 leads to no ad.
    EXPECT_EQ(h.traceOf("ad", {{"call", "showFullBanner"}, {"by", "off"}}).size(), 1u);
}

}  // namespace
