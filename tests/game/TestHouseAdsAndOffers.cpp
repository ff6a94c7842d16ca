// House-ad banner, reward offers and the exit popup's icons, played through the real game
// against the maker's real server answering one case of its variants each; bad server data must
// never crash nor write outside the cache.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "GameHarness.h"
#include "ServerCase.h"
#include "engine/classic/Sprite.h"
#include "engine/classic/Stage.h"
#include "engine/net/Http.h"
#include "engine/platform/App.h"
#include "engine/platform/Runtime.h"
#include "engine/services/DeviceServicesStandIn.h"
#include "engine/services/NativeAlert.h"
#include "game/Game.h"
#include "game/Main.h"
#include "game/manager/AdMgr.h"
#include "game/manager/AdZemImage.h"
#include "game/manager/HouseAdMgr.h"
#include "game/net/ConnectMgr.h"
#include "game/ui/PopExit.h"
#include "game/util/PictureFile.h"

namespace {

using lumo::AdMgr;
using lumo::HouseAdMgr;
namespace fs = std::filesystem;

// Frames until every request and picture load the game has started is answered.
void untilQuiet(GameHarness& h) {
    // The wait ends at the first frame where the shared Http has nothing pending. Running past 20
    // is recorded as a failure, but the test goes on.
    EXPECT_TRUE(h.framesUntil([] { return eng::Http::shared().pending() == 0; }, 20));
    h.frames(2);
}

// Gives the code of the latest pick in the trace, or an empty string when there is none. It reads
// the trace, so it must be called before clearTrace wipes the pick.
std::string houseAdShown(GameHarness& h) {
    auto shown = h.traceOf("houseAd");
    return shown.empty() ? "" : shown.back()["shown"].get<std::string>();
}

// Looks the code up in the list the server sent, not in the manager's own list, so a link can be
// compared with what the server said. The first entry with the code wins, and an unknown code
// gives an empty string.
std::string urlOf(const std::string& code) {
    for (const auto& rec : lumo::ConnectMgr::getInstance().versionResult()->housead_list)
        if (rec.code == code) return rec.url;
    return "";
}

TEST(HouseAd, OwnCodeOnlyGivesNoBannerNorQuestion) {
    ServerCase server("ownCodeOnly");
    GameHarness h(server.options());
    h.toTitle();
    untilQuiet(h);
    // With a probability of 1.0 a question left to chance would always come, so the empty alert
    // trace below can only mean that no entry was left to ask about.
    EXPECT_EQ(lumo::ConnectMgr::getInstance().versionResult()->housealert_prob, 1.0);
    EXPECT_TRUE(HouseAdMgr::getInstance().dataList().empty());
    EXPECT_FALSE(HouseAdMgr::getInstance().visible);
    EXPECT_TRUE(h.traceOf("alert").empty());
    // The entry is dropped before its picture is asked for, not merely hidden afterwards.
    EXPECT_EQ(server.hits("/minigame/housead/pudding_banner.png"), 0);
}

// The first entry three times as often as the second over many seeded picks of the list the
// server sent, whatever the order after the shuffle.
TEST(HouseAd, WeightsThreeToOneWhateverTheShuffle) {
    ServerCase server("weights31");
    GameHarness h(server.options());
    h.toTitle();
    // Codes such as M0501 have five characters, so this tells that some entry was picked without
    // fixing which one.
    ASSERT_EQ(houseAdShown(h).size(), 5u);
    // The list and the path are taken by value, so every init below starts from the same data as
    // the server sent it.
    const auto list = lumo::ConnectMgr::getInstance().versionResult()->housead_list;
    const auto path = lumo::ConnectMgr::getInstance().versionResult()->housead_path;
    std::map<std::string, int> shown;
    const int n = 800;
    for (int i = 0; i < n; ++i) {
        // Each init makes a new pick and traces it, and the count below reads that last trace
        // line. The banner is hidden again before the next pick.
        HouseAdMgr::getInstance().init(list, path, 10, 0);
        HouseAdMgr::getInstance().hide();
        ++shown[houseAdShown(h)];
    }
    // Weights three to one give 3 / (3 + 1) = 0.75. The tolerance of 0.05 on 800 picks lets 560 to
    // 640 of them pass, a little over three standard deviations (about 12 picks) each way.
    EXPECT_NEAR(shown["M0501"] / double(n), 0.75, 0.05);
    // The two counts must make up all the picks, so no init went without a banner and no other
    // code came up.
    EXPECT_EQ(shown["M0501"] + shown["M0502"], n);
}

TEST(HouseAd, BannerStaysItsTimeCachesItsPictureAndLinksByUrlKind) {
    struct Case {
        const char* variant;
        double seconds;
        bool market;
    };
    // The empty variant is the server's default answer. Each case gets a server and a game of its
    // own, so clicks and cached pictures are counted from a fresh start.
    for (const Case& c : {Case{"", 10, true}, Case{"bannerWeb", 3, false}}) {
        SCOPED_TRACE(c.variant);
        ServerCase server(c.variant);
        GameHarness h(server.options());
        h.toTitle();
        untilQuiet(h);
        ASSERT_TRUE(h.shown("houseAdBanner"));
        const std::string code = houseAdShown(h);
        // The manager's list may be in another order than the server's, so the shown entry is
        // found through index() and then checked against the traced code.
        const auto& entries = HouseAdMgr::getInstance().dataList();
        const auto& shownEntry = entries[HouseAdMgr::getInstance().index()];
        EXPECT_EQ(shownEntry.code, code);
        if (c.market) h.screenshot("house_ad_banner.png");
        EXPECT_TRUE(fs::exists(eng::Runtime::shared().sharedStorage() / HouseAdMgr::CACHE_FOLDER /
                               shownEntry.img));
        // The arrival time is kept here because clearTrace on the next line removes it. The trace
        // is cleared so that the openURL count holds this tap alone.
        const double arrived = h.traceOf("houseAdBanner")[0]["t"];
        h.clearTrace();
        h.tapOn("houseAdBanner");
        ASSERT_EQ(h.traceOf("openURL").size(), 1u);
        const std::string url = urlOf(code);
        // A market link is opened as the server sent it, while a web link gets the language added
        // as a query.
        EXPECT_EQ(h.traceOf("openURL")[0]["url"], c.market ? url : url + "?LANG=ko");
        // It stays its time from the picture's arrival.
        ASSERT_LT(h.time(), arrived + c.seconds - 0.2);
        // Stops 0.2 before the end and then steps 0.4 over it. With 3 seconds and an arrival at
        // 2.0, the banner is looked for at 4.8 and must be gone at 5.2. The assertion above keeps
        // the wait from being negative.
        h.wait(arrived + c.seconds - 0.2 - h.time());
        EXPECT_TRUE(h.shown("houseAdBanner"));
        h.wait(0.4);
        EXPECT_FALSE(h.shown("houseAdBanner"));
        // A log request, when one is sent, reaches the server's database.
        h.framesUntil([&] { return !server.rows("SELECT gid FROM clicks").empty(); },
                      c.market ? 10 : 0.5);
        // The result of the wait above is not checked, because for the web link it is meant to run
        // out: no row may come within its 0.5. The row count below decides both cases.
        auto clicks = server.rows("SELECT gid, c_type FROM clicks");
        EXPECT_EQ(clicks.size(), c.market ? 1u : 0u);
        // EXPECT_EQ does not stop the test, so the list is checked again before its first row is
        // read.
        if (c.market && !clicks.empty()) {
            EXPECT_EQ(clicks[0]["gid"], code);
            EXPECT_EQ(clicks[0]["c_type"], "banner");
        }
    }
}

TEST(HouseAd, QuestionOffersTheFirstEntryAndYesLogsAndOpens) {
    for (const char* locale : {"ko-KR", "en-US"}) {
        SCOPED_TRACE(locale);
        ServerCase server("alertAlways");
        GameHarness h(server.options(locale));
        h.toTitle();
        const bool ko = std::string(locale) == "ko-KR";
        // The question is about the front of the manager's list, whatever entry the banner picked.
        // The entry is copied so that it stays valid whatever the answer does to the list.
        const auto first = HouseAdMgr::getInstance().dataList().front();
        auto alert = h.traceOf("alert");
        ASSERT_EQ(alert.size(), 1u);
        EXPECT_EQ(alert[0]["title"], first.title);
        EXPECT_EQ(alert[0]["message"],
                  ko ? "새로운 무료게임을 설치해 볼까요?" : "New free game ready. try it now?");
        // The place of the yes button depends on the language: index 0 in Korean, index 1 in
        // English.
        EXPECT_TRUE(eng::NativeAlert::answer(ko ? 0 : 1));  // yes
        EXPECT_EQ(h.traceOf("openURL", {{"url", first.url}}).size(), 1u);
        // The link opens at once, but the log travels over the network, so the table is polled
        // until its row is there.
        ASSERT_TRUE(
            h.framesUntil([&] { return !server.rows("SELECT gid FROM clicks").empty(); }, 10));
        auto clicks = server.rows("SELECT gid, c_type FROM clicks");
        ASSERT_EQ(clicks.size(), 1u);
        EXPECT_EQ(clicks[0]["gid"], first.code);
        // The same table takes banner, question and icon clicks. Only c_type tells them apart.
        EXPECT_EQ(clicks[0]["c_type"], "alert");
    }
}

struct Apps {
    Apps() { clear(); }
    ~Apps() { clear(); }
    static void clear() {
        eng::DeviceServicesStandIn::installedApps().clear();
        eng::DeviceServicesStandIn::runningApps().clear();
    }
};

// The sparkles and the burst need an emitter, so the renderer says hardware.
void hardwareRenderer() {
    eng::Runtime::shared().setGpuInfo("test", "test hardware", "GLES 2");
}

// Bad server data in every picture the answer names: the house-ad banner, the install offer's
// picture and one exit icon. Nothing is written outside the cache folders, nothing bad is
// cached, nothing shows, and the offer popup and the exit popup still open and close.
TEST(BadServerData, NeverLeavesTheCacheShowsNothingAndThePopupsStayUsable) {
    struct Case {
        const char* variant;
        const char* stem;  // no file whose name holds it is ever written
    };
    // For badEmpty the stem is part of the prefix com.zem.adzem. used in the next test, so a file
    // made of the prefix and an empty name would be found too.
    for (const Case& c :
         {Case{"badDotDot", "evil"}, Case{"badSlash", "evil"}, Case{"badNul", "evil"},
          Case{"badEmpty", "adzem."}, Case{"badNotImage", "junk"}, Case{"badHuge", "huge"},
          Case{"badRefuse", "refuse"}}) {
        SCOPED_TRACE(c.variant);
        ServerCase server(c.variant);
        Apps apps;
        GameHarness h(server.options());
        hardwareRenderer();
        h.toTitle();
        untilQuiet(h);
        EXPECT_FALSE(h.shown("houseAdBanner"));
        // Three good icons of four arrive; the bad one never does.
        EXPECT_EQ(h.traceOf("exitIconLoaded").size(), 3u);
        h.toCooking();
        untilQuiet(h);
        // The popup's picture object exists even when its picture was refused, so it is looked up
        // before the popup opens and asked whether it holds anything.
        auto* sp = static_cast<lumo::AdZemImage*>(h.find("adZemInstallSp"));
        ASSERT_NE(sp, nullptr);
        EXPECT_FALSE(sp->hasPicture());
        // A missing picture does not take the offer away: the button is there and the popup still
        // opens and closes.
        ASSERT_TRUE(h.shown("adfreeBtn"));
        h.tapOn("adfreeBtn");
        h.wait(0.4);
        EXPECT_TRUE(h.shown("adZemInstallSp"));
        h.tapOn("xBtn");
        EXPECT_FALSE(h.shown("adZemInstallSp"));
        // BACK opens the exit popup and a second BACK closes it. Each needs a frame before its
        // effect is checked.
        h.back();
        h.frames(1);
        EXPECT_TRUE(lumo::PopExit::getInstance().visible);
        h.back();
        h.frames(1);
        EXPECT_FALSE(lumo::PopExit::getInstance().visible);
        // The parent of the private storage is taken as the root, so the checks also cover the
        // folders beside it.
        const fs::path storage = eng::Runtime::shared().privateStorage().parent_path();
        // The trace shows writes that went elsewhere or were deleted since, and the walk below
        // finds files that reached the disk without a trace line. A path passes when it begins
        // with the storage root, which is what rfind at position 0 returning 0 means.
        for (const auto& w : h.traceOf("fileWrite")) {
            const std::string path = w["path"];
            EXPECT_EQ(path.rfind(storage.string(), 0), 0u) << path;
            EXPECT_EQ(fs::path(path).filename().string().find(c.stem), std::string::npos) << path;
        }
        for (const auto& f : fs::recursive_directory_iterator(storage))
            EXPECT_EQ(f.path().filename().string().find(c.stem), std::string::npos) << f.path();
        // The game still plays: the dish choice takes its touch.
        EXPECT_TRUE(h.game()->touchable);
    }
}

// The names the table above cannot all send through JSON and a URL, at the folder's own check.
TEST(BadServerData, OnlyAPlainFileNameStaysInItsFolder) {
    const fs::path folder = "/cache";
    // The name with a NUL is built with its length of 7, since a plain literal would end at the
    // NUL and become the harmless name "a". The name a/../../x.png begins like a subfolder and
    // still climbs out.
    for (const std::string& bad :
         {std::string(".."), std::string("../../x.png"), std::string("a/../../x.png"),
          std::string("/etc/x.png"), std::string("a\\x.png"), std::string("a\0x.png", 7),
          std::string("a\nx.png"), std::string(""), std::string(129, 'a')})
        EXPECT_FALSE(lumo::PictureFile::inFolder(folder, "com.zem.adzem.", bad)) << bad;
    // A plain name is joined to the prefix without a separator, so the file lies directly in the
    // folder.
    EXPECT_EQ(lumo::PictureFile::inFolder(folder, "com.zem.adzem.", "pud.png"),
              folder / "com.zem.adzem.pud.png");
}

// Install offer of the default answer: button, popup and its report, the store, the reward on
// the way back, and after it no interstitial nor button.
TEST(RewardOffer, InstallOfferGrantedWhenTheAppIsThereOnReturn) {
    ServerCase server;
    Apps apps;
    GameHarness h(server.options());
    hardwareRenderer();
    h.toTitle();
    h.toCooking();
    untilQuiet(h);
    ASSERT_TRUE(h.shown("adfreeBtn"));
    EXPECT_TRUE(h.shown("adfreeBtnPs"));
    h.wait(0.5);
    h.screenshot("reward_button_sparkling.png");
    h.tapOn("adfreeBtn");
    untilQuiet(h);
    EXPECT_FALSE(h.shown("adfreeBtn"));
    ASSERT_TRUE(h.shown("adZemImg"));
    h.screenshot("offer_popup.png");
    // The offer's picture is cached under the prefix followed by the server's file name.
    EXPECT_TRUE(eng::Runtime::shared().fileExists(std::string(lumo::AdZemImage::CACHE_PREFIX) +
                                                  "pudding_install.png"));
    h.tapOn("adZemImg");
    EXPECT_EQ(h.traceOf("openURL", {{"url", "market://details?id=air.com.zem.PuddingLab"}}).size(),
              1u);
    // Back without the app: nothing yet, the popup stays.
    h.deactivate();
    // The offer is checked on the way back into the game, so leaving and returning is what sets
    // off the grant, not the tap on the store link.
    h.activate();
    EXPECT_FALSE(AdMgr::getInstance().adfreeFlag());
    // The app is added while the game is running, and only the next round trip through the
    // background notices it.
    eng::DeviceServicesStandIn::installedApps().insert("air.com.zem.PuddingLab");
    h.deactivate();
    h.activate();
    untilQuiet(h);
    EXPECT_TRUE(AdMgr::getInstance().adfreeFlag());
    EXPECT_FALSE(h.shown("adZemImg"));
    EXPECT_EQ(h.traceOf("toast", {{"text", "지금부터 중간 광고가 제거됩니다."}}).size(), 1u);
    EXPECT_TRUE(h.shown("adfreePs"));
    // Every step reached the server, in order.
    ASSERT_TRUE(
        h.framesUntil([&] { return server.rows("SELECT flag FROM reports").size() == 3; }, 10));
    auto reports = server.rows("SELECT flag, reward_type, reward_code, reward_app FROM reports");
    // All three rows name the same offer, and only the flag moves on, from the view through the
    // click to the reward. Comparing the whole list also catches a step reported twice.
    const std::vector<std::map<std::string, std::string>> expected = {
        {{"flag", "adzem_view"},
         {"reward_type", "1"},
         {"reward_code", "1"},
         {"reward_app", "air.com.zem.PuddingLab"}},
        {{"flag", "install_click"},
         {"reward_type", "1"},
         {"reward_code", "1"},
         {"reward_app", "air.com.zem.PuddingLab"}},
        {{"flag", "install_reward"},
         {"reward_type", "1"},
         {"reward_code", "1"},
         {"reward_app", "air.com.zem.PuddingLab"}}};
    EXPECT_EQ(reports, expected);
    // After the grant: no interstitial, and a later cooking-screen start shows no button.
    EXPECT_FALSE(AdMgr::getInstance().showFullBanner(1));
    // Called for what it sets off, not for its result: it is the step that offers the button, as
    // the run offer test below uses it. After a grant it must offer nothing.
    AdMgr::getInstance().isLoadedVideo();
    EXPECT_FALSE(h.shown("adfreeBtn"));
}

// Which offer a cooking-screen start picks, by language, installed and running apps.
TEST(RewardOffer, SelectionByLanguageInstallClickAndRunningApps) {
    // One row per choice: what the server and the device offer, and the type, picture and button
    // that must follow. Type 1 is an install offer, type 2 a run offer.
    struct Case {
        const char* name;
        const char* variant;
        const char* locale;
        std::vector<std::string> installed, running;
        int type;             // -1 none
        std::string picture;  // loaded into the popup ("" none)
        // The wanted app is already there, so the reward comes without a picture or a button.
        bool grantedAtOnce;
    };
    const std::string pud = "air.com.zem.PuddingLab", dum = "air.com.zem.DumplingDash",
                      bing = "air.com.zem.BingsuTower";
    const std::vector<Case> cases = {
        {"koreanTakesTheFirst",
         "offersByLanguage",
         "ko-KR",
         {},
         {},
         1,
         "pudding_install.png",
         false},
        {"englishOnlyActiveWithEnglishPicture",
         "offersByLanguage",
         "en-US",
         {},
         {},
         1,
         "pudding_install_en.png",
         false},
        {"nothingOpenToEnglish", "offersByLanguage", "en-US", {pud}, {}, -1, "", false},
        {"installedAfterClickGrantedAtOnce", "", "ko-KR", {pud, dum}, {}, 1, "", true},
        {"runOfferOfAnInstalledApp",
         "runOffers",
         "ko-KR",
         {dum, bing},
         {},
         2,
         "dumpling_run.png",
         false},
        {"runOfferSkippedWhileRunning",
         "runOffers",
         "ko-KR",
         {dum, bing},
         {dum},
         2,
         "dumpling_run_en.png",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ServerCase server(c.variant);
        Apps apps;
        // The apps are set before the game is built, so the very first choice of an offer already
        // sees them.
        for (const auto& p : c.installed) eng::DeviceServicesStandIn::installedApps().insert(p);
        for (const auto& p : c.running) eng::DeviceServicesStandIn::runningApps().insert(p);
        GameHarness h(server.options(c.locale));
        h.toTitle();
        h.toCooking();
        EXPECT_EQ(AdMgr::getInstance().installRewardType(), c.type);
        auto loads = h.traceOf("adZemLoad");
        if (c.picture.empty()) {
            EXPECT_TRUE(loads.empty());
        } else {
            // Exactly one picture is loaded, so offers that were passed over cost no request.
            ASSERT_EQ(loads.size(), 1u);
            EXPECT_EQ(loads[0]["file"], c.picture);
        }
        // The button needs an offer that is still open. Type 1 not yet granted shows it; type -1
        // fails the first half, and type 1 granted at once fails the second.
        EXPECT_EQ(h.shown("adfreeBtn"), c.type > 0 && !c.grantedAtOnce);
        EXPECT_EQ(AdMgr::getInstance().adfreeFlag(), c.grantedAtOnce);
        if (c.grantedAtOnce) {
            ASSERT_TRUE(h.framesUntil(
                [&] { return !server.rows("SELECT flag FROM reports").empty(); }, 10));
            // Both apps are installed, yet only the first offer is rewarded: one row, with no view
            // or click before it.
            EXPECT_EQ(server.rows("SELECT flag, reward_app FROM reports"),
                      (std::vector<std::map<std::string, std::string>>{
                          {{"flag", "install_reward"}, {"reward_app", pud}}}));
        }
    }
}

TEST(RewardOffer, RunOfferStartsTheAppOnceAndASecondInitDataKeepsThePicture) {
    ServerCase server("runOffers");
    Apps apps;
    eng::DeviceServicesStandIn::installedApps().insert("air.com.zem.DumplingDash");
    GameHarness h(server.options());
    h.toTitle();
    h.toCooking();
    untilQuiet(h);
    auto* run = static_cast<lumo::AdZemImage*>(h.find("adZemRunSp"));
    ASSERT_NE(run, nullptr);
    EXPECT_TRUE(run->hasPicture());
    // The same file, package and type again must change nothing: the load count stays 1 and the
    // server has seen a single request.
    run->initData("dumpling_run.png", "air.com.zem.DumplingDash", 2);
    EXPECT_EQ(run->loads(), 1);
    EXPECT_EQ(server.hits("/upload/ad_zem/dumpling_run.png"), 1);
    h.tapOn("adfreeBtn");
    h.wait(0.4);
    h.tapOn("adZemImg");
    EXPECT_FALSE(h.shown("adZemImg"));
    EXPECT_EQ(h.traceOf("startApp", {{"package", "air.com.zem.DumplingDash"}, {"ok", true}}).size(),
              1u);
    EXPECT_EQ(h.traceOf("adZemReport", {{"flag", "run_reward"}, {"reward_type", 2}}).size(), 1u);
    // Starting the app only marks the reward as pending. It becomes real when the game comes back
    // from the background, at the end of this test.
    EXPECT_TRUE(AdMgr::getInstance().readyAdFreeFlag);
    // Tapped again while the reward is pending: the popup only closes.
    AdMgr::getInstance().isLoadedVideo();
    h.tapOn("adfreeBtn");
    h.wait(0.4);
    h.tapOn("adZemImg");
    EXPECT_FALSE(h.shown("adZemImg"));
    // Counted without a filter, so a second start that failed would be noticed as well.
    EXPECT_EQ(h.traceOf("startApp").size(), 1u);
    h.deactivate();
    h.activate();
    EXPECT_TRUE(AdMgr::getInstance().adfreeFlag());
    EXPECT_FALSE(AdMgr::getInstance().readyAdFreeFlag);
}

// A server variant and the number of icons that must take part. The variant also names the test
// instance, so it may hold only letters, digits and underscores.
struct IconCase {
    const char* variant;
    int slots;
};

// Listings show the case by its server variant, not its raw bytes.
void PrintTo(const IconCase& c, std::ostream* out) {
    *out << c.variant;
}

class ExitIcons : public ::testing::TestWithParam<IconCase> {};

TEST_P(ExitIcons, UpToEightTakePartFourShownInRandomOrderRefusedOnesRetriedFiveTimes) {
    ServerCase server(GetParam().variant);
    GameHarness h(server.options());
    h.toTitle();
    untilQuiet(h);
    EXPECT_EQ(lumo::PopExit::getInstance().slotCount(), GetParam().slots);
    // The second icon's address refuses every time: tried once and five times more.
    EXPECT_EQ(server.hits("/minigame/exit_icon/refuse.png"), 6);
    // Entries past the eighth are never asked for.
    EXPECT_EQ(server.hits("/minigame/exit_icon/ninth.png"), 0);
    std::set<std::string> orders;
    for (int i = 0; i < 6; ++i) {
        h.back();
        h.frames(1);
        const auto shown = h.traceOf("popup", {{"popup", "exit"}}).back()["icons"];
        // Four places at most: the list with 2 slots shows 2 icons, the one with 8 shows 4.
        EXPECT_EQ(shown.size(), static_cast<size_t>(std::min(4, GetParam().slots)));
        // The traced icons are kept as text, so the same icons in another order make a new entry
        // in the set.
        orders.insert(shown.dump());
        if (i == 0 && GetParam().slots == 8) h.screenshot("exit_popup_icons.png");
        h.back();
        h.frames(1);
    }
    // With two icons there are only two orders, so both must have turned up within the six
    // openings.
    EXPECT_GT(orders.size(), 1u);
    // An icon tap logs and opens its link; the popup stays.
    h.back();
    h.frames(1);
    h.clearTrace();
    auto* pop =
        static_cast<eng::classic::Sprite*>(h.app().classicStage().root().getChildByName("popExit"));
    auto* icons = static_cast<eng::classic::Sprite*>(pop->getChildByName("exitIcons"));
    eng::classic::DisplayObject* icon = nullptr;
    // Takes the last child that is visible and has a width, passing over places with nothing drawn
    // in them.
    for (const auto& child : icons->children())
        if (child->visible && child->width() > 0) icon = child.get();
    ASSERT_NE(icon, nullptr);
    // The bounds are in the coordinates of the icon's parent, so the parent turns the middle into
    // the window point to tap.
    auto r = icon->bounds();
    auto g = icons->localToGlobal({r.x + r.width / 2, r.y + r.height / 2});
    h.tapWindow(g.x, g.y);
    ASSERT_EQ(h.traceOf("openURL").size(), 1u);
    const std::string url = h.traceOf("openURL")[0]["url"];
    EXPECT_EQ(url.rfind("market://details?id=air.com.zem.Game", 0), 0u) << url;
    ASSERT_TRUE(h.framesUntil([&] { return !server.rows("SELECT gid FROM clicks").empty(); }, 10));
    auto clicks = server.rows("SELECT gid, c_type FROM clicks");
    EXPECT_EQ(clicks[0]["c_type"], "icon");
    // Ties the log to the link without knowing which icon was tapped. A code such as M0501 loses
    // its first three characters, and Game01 must then be the last six of the address.
    EXPECT_EQ("Game" + clicks[0]["gid"].substr(3), url.substr(url.size() - 6));
    EXPECT_TRUE(lumo::PopExit::getInstance().visible);
}

// The second list is capped at 8 slots. The last argument names each instance after its variant,
// so a failure tells which list it was.
INSTANTIATE_TEST_SUITE_P(Lists, ExitIcons,
                         ::testing::Values(IconCase{"icons2", 2}, IconCase{"icons12", 8}),
                         [](const auto& info) { return std::string(info.param.variant); });

}  // namespace
