// House-ad banner, reward offers and the exit popup's icons against a local picture server,
// played through the real game; bad server data must never crash nor write outside the cache.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "GameHarness.h"
#include "engine/classic/Sprite.h"
#include "engine/classic/Stage.h"
#include "engine/display/DisplayObject.h"
#include "engine/platform/App.h"
#include "engine/platform/Runtime.h"
#include "engine/services/DeviceServicesStandIn.h"
#include "engine/services/NativeAlert.h"
#include "engine/textures/BitmapData.h"
#include "game/Main.h"
#include "game/manager/AdMgr.h"
#include "game/manager/AdZemImage.h"
#include "game/manager/HouseAdMgr.h"
#include "game/net/ConnectMgr.h"
#include "game/net/VersionCheckResult.h"
#include "game/ui/PopExit.h"
#include "game/util/PictureFile.h"

namespace {

using lumo::AdMgr;
using lumo::HouseAdMgr;

std::string png(int w, int h, uint32_t argb) {
    auto bytes = eng::BitmapData(w, h, true, argb).encodePng();
    return std::string(bytes.begin(), bytes.end());
}

// Pictures by path on a free local port; after use() the game's server address points here.
// Reports and click logs are answered as the maker's server does; unknown pictures are refused.
class PictureServer {
  public:
    PictureServer() {
        _server.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(_mutex);
            ++_hits[req.path];
            if (req.path.rfind("/minigame/", 0) == 0) {
                res.set_content("OK", "text/plain");
                return;
            }
            auto it = _files.find(req.path);
            if (it == _files.end()) {
                res.status = 503;  // refuses
                return;
            }
            res.set_content(it->second, "image/png");
        });
        _server.Post(".*", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("{\"result\":{}}", "application/json");
        });
        _server.set_keep_alive_max_count(1);
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        while (!_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Once the game has checked its version with its own server.
    void use() {
        _oldBase = lumo::ConnectMgr::baseUrl();
        _used = true;
        lumo::ConnectMgr::baseUrl() = base();
    }
    ~PictureServer() {
        if (_used) lumo::ConnectMgr::baseUrl() = _oldBase;
        _server.stop();
        _thread.join();
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(_port); }
    void put(const std::string& path, std::string body) {
        std::lock_guard lock(_mutex);
        _files[path] = std::move(body);
    }
    int hits(const std::string& path) {
        std::lock_guard lock(_mutex);
        return _hits[path];
    }

  private:
    httplib::Server _server;
    std::thread _thread;
    int _port = 0;
    std::string _oldBase;
    bool _used = false;
    std::mutex _mutex;
    std::map<std::string, std::string> _files;
    std::map<std::string, int> _hits;
};

// Frames with a little real time between them, so that answers of the local server arrive.
void settle(GameHarness& h, int frames = 40) {
    for (int i = 0; i < frames; ++i) {
        h.frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
}

void configure(GameHarness& h, const nlohmann::json& members) {
    nlohmann::json result = {{"version", "1.0"},        {"full_banner_prob", "0.5"},
                             {"banner_pos", "B"},       {"admob_full_score", "1"},
                             {"tnk_full_score", "0"},   {"normal_adfree", "false"},
                             {"install_click", "FALSE"}};
    result.update(members);
    // A launch's fresh state, whatever the game's own version check configured before.
    AdMgr::getInstance().preLoad();
    AdMgr::getInstance().init(lumo::VersionCheckResult::fromJson(result), &h.main());
}

std::vector<lumo::HouseAdRecord> houseAds(const nlohmann::json& list) {
    return lumo::VersionCheckResult::fromJson({{"housead_list", list}}).housead_list;
}

TEST(HouseAd, OwnGameOnlyGivesNoBannerNorQuestion) {
    GameHarness h;
    h.toTitle();
    HouseAdMgr::getInstance().hide();
    eng::NativeAlert::reset();
    HouseAdMgr::getInstance().init(
        houseAds({{{"code", "M0417"}, {"url", "market://x"}, {"img", "a.png"}, {"score", 1}}}),
        "http://127.0.0.1:1/", 10, 1.0);
    settle(h, 5);
    EXPECT_TRUE(HouseAdMgr::getInstance().dataList().empty());
    EXPECT_FALSE(HouseAdMgr::getInstance().visible);
    EXPECT_FALSE(eng::NativeAlert::pending());
}

TEST(HouseAd, WeightsThreeToOneWhateverTheShuffle) {
    GameHarness h;
    h.toTitle();
    auto list = houseAds({{{"code", "A"}, {"img", "a.png"}, {"score", "3"}},
                          {{"code", "B"}, {"img", "b.png"}, {"score", "1"}}});
    std::map<std::string, int> shown;
    const int n = 800;
    for (int i = 0; i < n; ++i) {
        HouseAdMgr::getInstance().init(list, "", 10, 0);
        ++shown[HouseAdMgr::getInstance().dataList()[HouseAdMgr::getInstance().index()].code];
    }
    EXPECT_NEAR(shown["A"] / double(n), 0.75, 0.05);
    EXPECT_EQ(shown["A"] + shown["B"], n);
}

TEST(HouseAd, BannerShowsItsTimeCachesItsPictureAndLinksByUrlKind) {
    PictureServer server;
    server.put("/ha/m.png", png(480, 70, 0xFF2A9D8F));
    server.put("/ha/w.png", png(480, 70, 0xFFE76F51));
    struct Case {
        const char* img;
        const char* url;
        std::string opened;
        bool logged;
    };
    for (const Case& c :
         {Case{"m.png", "market://details?id=p", "market://details?id=p", true},
          Case{"w.png", "https://example.com/g", "https://example.com/g?LANG=ko", false}}) {
        GameHarness h;
        h.toTitle();
        server.use();
        HouseAdMgr::getInstance().init(
            houseAds({{{"code", "G1"}, {"url", c.url}, {"img", c.img}, {"score", 1}}}),
            server.base() + "/ha/", 3, 0);
        settle(h);
        ASSERT_TRUE(h.shown("houseAdBanner")) << c.img;
        if (std::string(c.img) == "m.png") h.screenshot("house_ad_banner.png");
        EXPECT_TRUE(std::filesystem::exists(eng::Runtime::shared().sharedStorage() /
                                            HouseAdMgr::CACHE_FOLDER / c.img));
        h.clearTrace();
        h.tapOn("houseAdBanner");
        settle(h, 10);
        ASSERT_EQ(h.traceOf("openURL").size(), 1u);
        EXPECT_EQ(h.traceOf("openURL")[0]["url"], c.opened);
        bool logged = false;
        for (const auto& t : h.traceOf("http"))
            logged |= t["url"].get<std::string>().find(
                          "house_icon_log.php?gid=G1&c_type=banner&ran=") != std::string::npos;
        EXPECT_EQ(logged, c.logged);
        h.wait(3);
        EXPECT_FALSE(h.shown("houseAdBanner"));
    }
}

TEST(HouseAd, QuestionOffersTheFirstEntryAndYesLogsAndOpens) {
    for (const char* locale : {"ko-KR", "en-US"}) {
        GameHarness::Options o;
        o.locale = locale;
        GameHarness h(o);
        h.toTitle();
        eng::NativeAlert::reset();
        h.clearTrace();
        HouseAdMgr::getInstance().init(houseAds({{{"code", "G1"},
                                                  {"url", "market://g1"},
                                                  {"img", "x.png"},
                                                  {"title", "하나"},
                                                  {"title_e", "One"},
                                                  {"score", 1}}}),
                                       "", 10, 1.0);
        const bool ko = std::string(locale) == "ko-KR";
        auto alert = h.traceOf("alert");
        ASSERT_EQ(alert.size(), 1u);
        EXPECT_EQ(alert[0]["title"], ko ? "하나" : "One");
        EXPECT_TRUE(eng::NativeAlert::answer(ko ? 0 : 1));  // yes
        settle(h, 5);
        EXPECT_EQ(h.traceOf("openURL", {{"url", "market://g1"}}).size(), 1u);
        int logs = 0;
        for (const auto& t : h.traceOf("http"))
            logs += t["url"].get<std::string>().find(
                        "house_icon_log.php?gid=G1&c_type=alert&ran=") != std::string::npos;
        EXPECT_EQ(logs, 1);
    }
}

// Bad server data: names that would leave the folder, pictures that are not pictures or too
// large. Nothing is written outside the cache folder, no banner shows, and the game goes on.
TEST(HouseAd, BadPictureDataIsRefusedWithoutCrashOrEscape) {
    PictureServer server;
    server.put("/ha/junk.png", "this is not a picture");
    server.put("/ha/huge.png", std::string(50 * 1024 * 1024, 'x'));
    server.put("/ha/evil.png", png(4, 4, 0xFFFF0000));
    GameHarness h;
    h.toTitle();
    server.use();
    for (const char* img :
         {"../evil.png", "../../evil.png", "a/evil.png", "..", "", "junk.png", "huge.png"}) {
        std::string name = img;
        HouseAdMgr::getInstance().init(houseAds({{{"code", "G1"}, {"img", name}, {"score", 1}}}),
                                       server.base() + "/ha/", 10, 0);
        settle(h, 60);
        EXPECT_FALSE(h.shown("houseAdBanner")) << img;
        for (const auto& w : h.traceOf("fileWrite"))
            EXPECT_EQ(w.dump().find("evil"), std::string::npos) << w.dump();
        auto folder = eng::Runtime::shared().sharedStorage() / HouseAdMgr::CACHE_FOLDER;
        EXPECT_FALSE(std::filesystem::exists(folder / "junk.png"));
        EXPECT_FALSE(std::filesystem::exists(folder / "huge.png"));
        EXPECT_FALSE(std::filesystem::exists(folder.parent_path() / "evil.png"));
    }
    // The game still takes the title tap.
    h.tap(240, 450);
    EXPECT_EQ(h.traceOf("startCheck").size(), 1u);
    EXPECT_FALSE(lumo::PictureFile::isSafeName(std::string("a\0b.png", 7)));
}

nlohmann::json offer(const std::string& pkg, bool install, bool run, bool en,
                     const std::string& pic) {
    return {{"package_name", pkg},           {"install_reward", install ? "Y" : "N"},
            {"run_reward", run ? "Y" : "N"}, {"enActiveYN", en ? "Y" : "N"},
            {"img_portrait", pic},           {"img_portrait_en", install ? pic + ".en" : ""},
            {"img_run_portrait", pic},       {"img_run_portrait_en", run ? pic + ".en" : ""}};
}

struct Apps {
    Apps() { clear(); }
    ~Apps() { clear(); }
    static void clear() {
        eng::DeviceServicesStandIn::installedApps().clear();
        eng::DeviceServicesStandIn::runningApps().clear();
    }
};

// Install offer: button, popup and its report, the store, the reward on the way back, and after
// it no interstitial nor button. The sparkles need an emitter, so the renderer says hardware.
TEST(RewardOffer, InstallOfferGrantedWhenTheAppIsThereOnReturn) {
    PictureServer server;
    server.put("/upload/ad_zem/pud.png", png(400, 560, 0xFFF4A261));
    Apps apps;
    GameHarness h;
    eng::Runtime::shared().setGpuInfo("test", "test hardware", "GLES 2");
    h.toTitle();
    server.use();
    configure(h, {{"install_applist", {offer("p.pud", true, false, true, "pud.png")}}});
    h.toCooking();
    settle(h);
    ASSERT_TRUE(h.shown("adfreeBtn"));
    EXPECT_TRUE(h.shown("adfreeBtnPs"));
    h.wait(0.5);
    h.screenshot("reward_button_sparkling.png");
    h.tapOn("adfreeBtn");
    settle(h, 30);
    EXPECT_FALSE(h.shown("adfreeBtn"));
    ASSERT_TRUE(h.shown("adZemImg"));
    EXPECT_EQ(h.traceOf("adZemReport", {{"flag", "adzem_view"}, {"reward_type", 1}}).size(), 1u);
    h.screenshot("offer_popup.png");
    EXPECT_TRUE(
        eng::Runtime::shared().fileExists(std::string(lumo::AdZemImage::CACHE_PREFIX) + "pud.png"));
    h.tapOn("adZemImg");
    EXPECT_EQ(h.traceOf("adZemReport", {{"flag", "install_click"}, {"reward_app", "p.pud"}}).size(),
              1u);
    EXPECT_EQ(h.traceOf("openURL", {{"url", "market://details?id=p.pud"}}).size(), 1u);
    // Back without the app: nothing yet, the popup stays.
    h.deactivate();
    h.activate();
    EXPECT_FALSE(AdMgr::getInstance().adfreeFlag());
    eng::DeviceServicesStandIn::installedApps().insert("p.pud");
    h.deactivate();
    h.activate();
    settle(h, 5);
    EXPECT_TRUE(AdMgr::getInstance().adfreeFlag());
    EXPECT_FALSE(h.shown("adZemImg"));
    EXPECT_EQ(h.traceOf("adZemReport", {{"flag", "install_reward"}, {"reward_code", 1}}).size(),
              1u);
    EXPECT_EQ(h.traceOf("toast", {{"text", "지금부터 중간 광고가 제거됩니다."}}).size(), 1u);
    EXPECT_TRUE(h.shown("adfreePs"));
    EXPECT_FALSE(AdMgr::getInstance().showFullBanner(1));
    AdMgr::getInstance().isLoadedVideo();
    EXPECT_FALSE(h.shown("adfreeBtn"));
}

// Which offer a cooking-screen start picks, by language, installed and running apps.
TEST(RewardOffer, SelectionByLanguageInstallClickAndRunningApps) {
    struct Case {
        const char* name;
        const char* locale;
        nlohmann::json list;
        std::vector<std::string> installed, running;
        bool clicked;
        int type;             // -1 none
        std::string picture;  // loaded into the popup ("" none)
        bool grantedAtOnce;
    };
    const std::vector<Case> cases = {
        {"koreanTakesFirst",
         "ko-KR",
         {offer("a", true, false, false, "a.png"), offer("b", true, false, true, "b.png")},
         {},
         {},
         false,
         1,
         "a.png",
         false},
        {"englishOnlyActiveWithEnglishPicture",
         "en-US",
         {offer("a", true, false, false, "a.png"), offer("b", true, false, true, "b.png")},
         {},
         {},
         false,
         1,
         "b.png.en",
         false},
        {"installedAfterClickGrantedAtOnce",
         "ko-KR",
         {offer("a", true, false, true, "a.png")},
         {"a"},
         {},
         true,
         1,
         "",
         true},
        {"runOfferOfInstalledApp",
         "ko-KR",
         {offer("a", false, true, true, "r.png")},
         {"a"},
         {},
         false,
         2,
         "r.png",
         false},
        {"runOfferSkippedWhileRunning",
         "ko-KR",
         {offer("a", false, true, true, "r.png"), offer("b", false, true, true, "s.png")},
         {"a", "b"},
         {"a"},
         false,
         2,
         "s.png",
         false},
        {"nothingOpen",
         "en-US",
         {offer("a", true, true, false, "a.png")},
         {},
         {},
         false,
         -1,
         "",
         false},
    };
    for (const auto& c : cases) {
        Apps apps;
        for (const auto& p : c.installed) eng::DeviceServicesStandIn::installedApps().insert(p);
        for (const auto& p : c.running) eng::DeviceServicesStandIn::runningApps().insert(p);
        GameHarness::Options o;
        o.locale = c.locale;
        GameHarness h(o);
        h.toTitle();
        configure(h,
                  {{"install_applist", c.list}, {"install_click", c.clicked ? "TRUE" : "FALSE"}});
        h.toCooking();
        EXPECT_EQ(AdMgr::getInstance().installRewardType(), c.type) << c.name;
        auto loads = h.traceOf("adZemLoad");
        if (c.picture.empty()) {
            EXPECT_TRUE(loads.empty()) << c.name;
        } else {
            ASSERT_EQ(loads.size(), 1u) << c.name;
            EXPECT_EQ(loads[0]["file"], c.picture) << c.name;
        }
        EXPECT_EQ(h.shown("adfreeBtn"), c.type > 0 && !c.grantedAtOnce) << c.name;
        EXPECT_EQ(AdMgr::getInstance().adfreeFlag(), c.grantedAtOnce) << c.name;
        EXPECT_EQ(h.traceOf("adZemReport", {{"flag", "install_reward"}}).size(),
                  c.grantedAtOnce ? 1u : 0u)
            << c.name;
    }
}

TEST(RewardOffer, RunOfferStartsTheAppOnceAndASecondInitDataKeepsThePicture) {
    PictureServer server;
    server.put("/upload/ad_zem/r.png", png(300, 400, 0xFF8AB17D));
    Apps apps;
    eng::DeviceServicesStandIn::installedApps().insert("a");
    GameHarness h;
    h.toTitle();
    server.use();
    configure(h, {{"install_applist", {offer("a", false, true, true, "r.png")}}});
    h.toCooking();
    settle(h);
    auto* run = static_cast<lumo::AdZemImage*>(h.find("adZemRunSp"));
    ASSERT_NE(run, nullptr);
    EXPECT_TRUE(run->hasPicture());
    run->initData("r.png", "a", 2);
    EXPECT_EQ(run->loads(), 1);
    EXPECT_EQ(server.hits("/upload/ad_zem/r.png"), 1);
    h.tapOn("adfreeBtn");
    h.wait(0.4);
    h.tapOn("adZemImg");
    EXPECT_FALSE(h.shown("adZemImg"));
    EXPECT_EQ(h.traceOf("startApp", {{"package", "a"}, {"ok", true}}).size(), 1u);
    EXPECT_EQ(h.traceOf("adZemReport", {{"flag", "run_reward"}, {"reward_type", 2}}).size(), 1u);
    EXPECT_TRUE(AdMgr::getInstance().readyAdFreeFlag);
    h.deactivate();
    h.activate();
    EXPECT_TRUE(AdMgr::getInstance().adfreeFlag());
    EXPECT_FALSE(AdMgr::getInstance().readyAdFreeFlag);
}

TEST(RewardOffer, BadOfferPicturesShowNothingAndAreNotCached) {
    PictureServer server;
    server.put("/upload/ad_zem/junk.png", "GIF89a not really");
    Apps apps;
    GameHarness h;
    h.toTitle();
    server.use();
    for (const char* pic : {"junk.png", "../escape.png", "x/escape.png", "missing.png"}) {
        configure(h,
                  {{"install_applist", {offer(std::string("p.") + pic, true, false, true, pic)}}});
        AdMgr::getInstance().isLoadedVideo();
        settle(h, 30);
        auto* sp = static_cast<lumo::AdZemImage*>(h.find("adZemInstallSp"));
        ASSERT_NE(sp, nullptr);
        EXPECT_FALSE(sp->hasPicture()) << pic;
    }
    for (const auto& w : h.traceOf("fileWrite"))
        EXPECT_EQ(w.dump().find("adzem"), std::string::npos) << w.dump();
    // The popup still opens and closes.
    h.toCooking();
    h.tapOn("adfreeBtn");
    h.wait(0.4);
    h.tapOn("xBtn");
    EXPECT_FALSE(h.shown("adZemInstallSp"));
}

struct IconCase {
    int entries;
    int slots;
};

class ExitIcons : public ::testing::TestWithParam<IconCase> {};

TEST_P(ExitIcons, UpToEightTakePartFourShownInRandomOrderRefusedOnesRetriedFiveTimes) {
    PictureServer server;
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < GetParam().entries; ++i) {
        const std::string path = "/icon/" + std::to_string(i) + ".png";
        // Icon 1 refuses every time.
        if (i != 1) server.put(path, png(100, 100, 0xFF000000 | (0x303030 * (i + 1))));
        list.push_back({{"thumbnail", path},
                        {"code", "G" + std::to_string(i)},
                        {"url", "market://g" + std::to_string(i)}});
    }
    GameHarness h;
    h.toTitle();
    server.use();
    configure(h, {{"admob_exit_house", list}});
    settle(h, 80);
    EXPECT_EQ(lumo::PopExit::getInstance().slotCount(), GetParam().slots);
    EXPECT_EQ(server.hits("/icon/1.png"), 6);
    EXPECT_EQ(server.hits("/icon/9.png"), 0);
    std::set<std::string> orders;
    for (int i = 0; i < 6; ++i) {
        h.back();
        h.frames(1);
        const auto shown = h.traceOf("popup", {{"popup", "exit"}}).back()["icons"];
        EXPECT_EQ(shown.size(), static_cast<size_t>(std::min(4, GetParam().slots)));
        orders.insert(shown.dump());
        if (i == 0 && GetParam().entries == 12) h.screenshot("exit_popup_icons.png");
        h.back();
        h.frames(1);
    }
    EXPECT_GT(orders.size(), 1u);
    // An icon tap logs and opens its link; the popup stays.
    h.back();
    h.frames(1);
    std::set<std::string> links;
    const auto opened = h.traceOf("popup", {{"popup", "exit"}}).back();
    for (const auto& code : opened["icons"])
        links.insert("market://g" + code.get<std::string>().substr(1));
    h.clearTrace();
    auto* pop =
        static_cast<eng::classic::Sprite*>(h.app().classicStage().root().getChildByName("popExit"));
    auto* icons = static_cast<eng::classic::Sprite*>(pop->getChildByName("exitIcons"));
    eng::classic::DisplayObject* icon = nullptr;
    for (const auto& child : icons->children())
        if (child->visible && child->width() > 0) icon = child.get();
    ASSERT_NE(icon, nullptr);
    auto r = icon->bounds();
    auto g = icons->localToGlobal({r.x + r.width / 2, r.y + r.height / 2});
    h.tapWindow(g.x, g.y);
    ASSERT_EQ(h.traceOf("openURL").size(), 1u);
    EXPECT_EQ(links.count(h.traceOf("openURL")[0]["url"]), 1u);
    ASSERT_EQ(h.traceOf("http").size(), 1u);
    EXPECT_NE(h.traceOf("http")[0]["url"].get<std::string>().find("&c_type=icon&ran="),
              std::string::npos);
    EXPECT_TRUE(lumo::PopExit::getInstance().visible);
}

INSTANTIATE_TEST_SUITE_P(Lists, ExitIcons, ::testing::Values(IconCase{2, 2}, IconCase{12, 8}),
                         [](const auto& info) { return std::to_string(info.param.entries); });

}  // namespace
