#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "GameHarness.h"
#include "engine/classic/Bitmap.h"
#include "engine/classic/Stage.h"
#include "engine/display/Image.h"
#include "engine/display/Stage.h"
#include "engine/platform/App.h"
#include "engine/platform/AppOptions.h"
#include "engine/platform/Runtime.h"
#include "engine/services/DeviceIdStandIn.h"
#include "game/Assets.h"
#include "game/Game.h"
#include "game/Main.h"
#include "game/bot/AutoPlay.h"
#include "game/events/NavigationEvent.h"
#include "game/manager/SoundMgr.h"
#include "game/screens/InGame.h"
#include "game/screens/Intro.h"

using lumo::Main;
using lumo::SoundMgr;

namespace {

double firstTime(const std::vector<nlohmann::json>& lines) {
    // An empty list gives -1, which is near none of the expected times, so a step that never ran
    // fails its check instead of reading the front of an empty vector.
    return lines.empty() ? -1 : lines.front()["t"].get<double>();
}

// Keeps the order of the trace, so one comparison of the whole list catches a missing, an extra
// and a swapped step alike.
std::vector<std::string> startupSteps(const GameHarness& h) {
    std::vector<std::string> steps;
    for (const auto& line : h.traceOf("startup")) steps.push_back(line["step"]);
    return steps;
}

// "both" cooks one of each, jajangmyeon first, unless --repeat says how many dishes in all.
TEST(AutoPlayDishes, BothMeansOneOfEachUnlessARepeatIsGiven) {
    struct Case {
        std::vector<std::string> args;
        std::vector<int> kinds;
    };
    // The kinds are 0 for jajangmyeon and 1 for tangsuyuk. "both" alternates until the count is
    // reached, so three dishes are 0, 1, 0, while a single named dish is simply repeated.
    const Case cases[] = {
        {{"--autoplay", "both"}, {0, 1}},
        {{"--autoplay", "both", "--repeat", "3"}, {0, 1, 0}},
        {{"--autoplay", "both", "--repeat", "1"}, {0}},
        {{"--autoplay", "jajangmyeon"}, {0}},
        {{"--autoplay", "tangsuyuk", "--repeat", "2"}, {1, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lumo::AutoPlay::dishes(eng::AppOptions::parse(c.args)), c.kinds) << c.args[1];
}

TEST(Startup, StepsRunInOrderWithTheirDelays) {
    GameHarness h;
    h.toTitle();
    const std::vector<std::string> expected = {"version", "deviceId", "adIdRequested", "adPreload",
                                               "locale",  "popups",   "splash",        "sound",
                                               "scene",   "root",     "splashFade",    "title"};
    EXPECT_EQ(startupSteps(h), expected);
    EXPECT_NEAR(firstTime(h.traceOf("startup", {{"step", "scene"}})), 0.1, 0.02);
    // The splash stands at least 0.4 s, then fades for 0.3 s before the title opens.
    EXPECT_NEAR(firstTime(h.traceOf("startup", {{"step", "splashFade"}})), 0.4, 0.05);
    EXPECT_NEAR(firstTime(h.traceOf("startup", {{"step", "title"}})), 0.7, 0.05);
    // The version check falls at the same moment as the start of the splash fade, not at the
    // opening of the title.
    EXPECT_NEAR(firstTime(h.traceOf("versionCheck")), 0.4, 0.05);
    EXPECT_TRUE(h.shown("intro"));
    EXPECT_FALSE(h.shown("inGame"));
}

TEST(Startup, SplashPixelsAreReleasedWithTheSplash) {
    GameHarness h;
    // One frame is enough to put the logo on the classic stage, and the splash is still far from
    // its fade at 0.4 s.
    h.frames(1);
    auto* logo =
        dynamic_cast<eng::classic::Bitmap*>(h.app().classicStage().root().getChildByName("logo"));
    ASSERT_TRUE(logo);
    // A weak pointer watches the pixels without owning them. A shared copy here would keep them
    // alive and make the last check fail.
    std::weak_ptr<eng::BitmapData> pixels = logo->bitmapData;
    ASSERT_FALSE(pixels.expired());
    // Shows that something held the pixels while the splash stood. Without this the check after
    // the splash could pass on pixels that were never there.
    h.toTitle();
    EXPECT_FALSE(h.app().classicStage().root().getChildByName("logo"));
    EXPECT_TRUE(pixels.expired());
}

TEST(Startup, TitleDropsAndTapToStartPulses) {
    GameHarness h;
    // The title opens at about 0.7 s, so at 0.8 s it is still on its way down to y 10. After 1.6 s
    // more it must rest there.
    h.wait(0.8);
    auto* title = h.find("title");
    ASSERT_TRUE(title);
    EXPECT_LT(title->y, 10);
    h.wait(1.6);
    EXPECT_FLOAT_EQ(title->y, 10);
    auto* tap = h.find("taptostart");
    // The scale is sampled twice, five frames apart, to see it move. The pulse stays within 5% of
    // full size, and the extra 1e-4 takes up float rounding.
    float a = tap->scaleX;
    h.frames(5);
    EXPECT_NE(tap->scaleX, a);
    EXPECT_LE(std::abs(tap->scaleX - 1), 0.05f + 1e-4f);
}

TEST(Startup, StartCheckTriesFiveTimesASecondApart) {
    GameHarness h;
    h.toTitle();
    h.tap(240, 450);
    // The tries fall 0, 1, 2, 3 and 4 s after the first, so 4.5 s takes in the fifth and leaves
    // about half a second for the scene change to show.
    h.wait(4.5);
    auto tries = h.traceOf("startCheck");
    ASSERT_EQ(tries.size(), 5u);
    const double t0 = tries[0]["t"];
    // The index is also the expected distance in seconds: tries[3] must lie 3 s after the first,
    // give or take 0.02 s.
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(tries[i]["t"].get<double>() - t0, i, 0.02) << i;
    // The change comes with the fifth try.
    auto scene0 = h.traceOf("scene", {{"scene", 0}});
    ASSERT_FALSE(scene0.empty());
    EXPECT_NEAR(scene0[0]["t"].get<double>() - t0, 4, 0.05);
    EXPECT_TRUE(h.shown("inGame"));
    EXPECT_FALSE(h.shown("intro"));
}

TEST(Startup, ButtonsNeverStartTheGame) {
    GameHarness h;
    h.toTitle();
    // The order matters: tapping onSoundBtn switches the sound off and brings up offSoundBtn,
    // which can then be tapped in turn.
    for (const char* button : {"onSoundBtn", "offSoundBtn", "moreGamesM"}) h.tapOn(button);
    h.wait(1);
    EXPECT_TRUE(h.traceOf("startCheck").empty());
    EXPECT_EQ(h.traceOf("openURL").size(), 1u);  // more games
}

TEST(Startup, BackReachesTheExitPopup) {
    GameHarness h;
    h.toTitle();
    h.back();
    h.back();
    // Each press asks for the popup again, so two presses leave two calls.
    EXPECT_EQ(h.traceOf("ad", {{"call", "showExit"}}).size(), 2u);
}

TEST(Root, PauseBeforeAnyScreenAndOtherScreenChangesDoNothing) {
    GameHarness h;
    h.wait(0.3);  // the root is built (a piece a frame from 0.1 s), the splash still stands
    ASSERT_TRUE(h.game());
    h.deactivate();
    // With no screen up yet, going to the background leaves the volume at 1. Once the title
    // stands, the same step sets it to 0, as the background sound test shows.
    EXPECT_EQ(SoundMgr::getInstance().volume(), 1);
    h.activate();
    h.toTitle();
    // A screen change whose id the root does not act on must leave both screens as they are. The
    // two frames give a wrong change time to appear.
    lumo::NavigationEvent other(lumo::NavigationEvent::CHANGE_SCREEN, {"gameToIntro"}, true);
    h.game()->intro()->dispatchEvent(other);
    h.frames(2);
    EXPECT_TRUE(h.shown("intro"));
    EXPECT_FALSE(h.shown("inGame"));
}

TEST(Locale, LanguageAndTitleFrame) {
    // Any language but Korean ends up as "en", as "ja-JP" does. The "x-kor" case shows that Korean
    // is also recognised when the locale does not begin with "ko".
    struct Case {
        const char* locale;
        const char* lang;
        const char* titleFrame;
    } cases[] = {{"ko-KR", "ko", "title0000"},
                 {"en-US", "en", "title0001"},
                 {"ja-JP", "en", "title0001"},
                 {"x-kor", "ko", "title0000"}};
    for (const auto& c : cases) {
        GameHarness::Options o;
        o.locale = c.locale;
        GameHarness h(o);
        h.toTitle();
        EXPECT_EQ(Main::LANG, c.lang) << c.locale;
        auto* title = dynamic_cast<eng::Image*>(h.find("title"));
        ASSERT_TRUE(title);
        // Compares texture pointers, so the title must use the very frame the atlas hands out for
        // that name.
        EXPECT_EQ(title->texture(), lumo::Assets::getBg()->getTexture(c.titleFrame)) << c.locale;
    }
}

TEST(Sound, SwitchOffSilencesJingleAndMusicWaitsForTheSwitch) {
    GameHarness h;
    h.toTitle();
    EXPECT_EQ(h.traceOf("sound", {{"name", "msound0"}}).size(), 1u);
    h.tapOn("onSoundBtn");  // switch off
    EXPECT_EQ(SoundMgr::getInstance().volume(), 0);
    EXPECT_TRUE(h.shown("offSoundBtn"));
    h.clearTrace();
    h.toCooking();
    EXPECT_TRUE(h.traceOf("sound", {{"name", "music0"}}).empty());
    // Switched on again (a setting that outlives the title screen): the music starts now, once.
    SoundMgr::getInstance().setVolume(1);
    h.frames(1);
    EXPECT_EQ(h.traceOf("sound", {{"name", "music0"}}).size(), 1u);
}

TEST(Sound, BackgroundStopsSoundAndForegroundRestoresTheSwitch) {
    GameHarness h;
    h.toTitle();
    h.deactivate();
    EXPECT_EQ(SoundMgr::getInstance().volume(), 0);
    EXPECT_FALSE(h.traceOf("soundStopAll").empty());
    h.activate();
    EXPECT_EQ(SoundMgr::getInstance().volume(), 1);
    h.toCooking();
    // Clears away the first start of the cooking music, so that the single "music0" counted below
    // can only be the restart.
    h.clearTrace();
    h.deactivate();
    EXPECT_EQ(SoundMgr::getInstance().volume(), 0);
    h.activate();
    EXPECT_EQ(SoundMgr::getInstance().volume(), 1);
    // The cooking music comes back from its beginning.
    EXPECT_EQ(h.traceOf("sound", {{"name", "music0"}}).size(), 1u);
    // Off while in the background stays off.
    SoundMgr::getInstance().setVolume(0);
    h.deactivate();
    h.activate();
    EXPECT_EQ(SoundMgr::getInstance().volume(), 0);
}

TEST(Identity, StoredOnFirstStartAndReadAfterwards) {
    // The process id in the name keeps test runs that go on at the same time out of each other's
    // folders.
    auto dir = std::filesystem::temp_directory_path() /
               ("lumo-identity-test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    GameHarness::Options o;
    o.storage = dir.string();
    eng::DeviceIdStandIn::resetForTests();
    // An answer of "0" does not count as an id, so the game makes its own: "none" and up to 16
    // digits, hence at most 20 characters.
    eng::DeviceIdStandIn::setAnswer("0");
    std::string first;
    {
        GameHarness h(o);
        first = Main::DEVICE_ID;
        EXPECT_EQ(first.rfind("none", 0), 0u);
        EXPECT_LE(first.size(), 20u);
        EXPECT_GT(first.size(), 4u);
        EXPECT_EQ(eng::DeviceIdStandIn::askedCount(), 1);
    }
    {
        GameHarness h(o);
        EXPECT_EQ(Main::DEVICE_ID, first);
        EXPECT_EQ(eng::DeviceIdStandIn::askedCount(), 1);  // not asked again
    }
    // A file that exists but cannot be read is replaced by a new identity.
    for (auto& entry : std::filesystem::recursive_directory_iterator(dir))
        if (entry.path().filename() == Main::IDENTITY_FILE)
            std::ofstream(entry.path()) << "\x01garbage";
    // A different answer tells the cases apart: seeing it as the id proves that the damaged file
    // was given up and the device asked again. The harness after that one shows that the new id
    // was stored.
    eng::DeviceIdStandIn::setAnswer("A1B2C3");
    {
        GameHarness h(o);
        EXPECT_EQ(Main::DEVICE_ID, "A1B2C3");
    }
    {
        GameHarness h(o);
        EXPECT_EQ(Main::DEVICE_ID, "A1B2C3");
    }
    eng::DeviceIdStandIn::resetForTests();
    std::filesystem::remove_all(dir);
}

TEST(Identity, StorageFaultsNeverStopTheGame) {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("lumo-storage-fault-" + std::to_string(::getpid()));
    struct Case {
        const char* what;
        bool corruptIdentity;
        bool storageIsAFile;
    };
    for (const Case& c : {Case{"corrupt identity on a full disk", true, false},
                          Case{"a file where the storage folder should be", false, true}}) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        if (c.corruptIdentity)
            std::ofstream(dir / "private" / Main::IDENTITY_FILE) << "lumo-identity 1\nid \x01";
        if (c.storageIsAFile) std::ofstream(dir / "private") << "not a folder";
        GameHarness::Options o;
        o.storage = dir.string();
        // The full disk applies to both cases and is set before the harness exists, so that the
        // writes made during startup meet it too. The runtime is shared, so the limit is lifted
        // again after each case.
        eng::Runtime::shared().setFreeSpace(0);
        {
            GameHarness h(o);
            h.toTitle();
            EXPECT_FALSE(Main::DEVICE_ID.empty()) << c.what;
            EXPECT_TRUE(h.shown("intro")) << c.what;
            auto writes = h.traceOf("fileWrite");
            for (const auto& w : writes) EXPECT_EQ(w["ok"], false) << c.what;
        }
        eng::Runtime::shared().setFreeSpace(std::nullopt);
    }
    fs::remove_all(dir);
}

TEST(Identity, GeneratedFromTheRandomFraction) {
    EXPECT_EQ(Main::generatedDeviceId(0.25), "none25");
    // The digits after "0." are cut to 16, which with "none" makes the 20 characters that the
    // stored id may have at most.
    EXPECT_EQ(Main::generatedDeviceId(0.123456789012345678), "none1234567890123456");
    EXPECT_EQ(Main::generatedDeviceId(0), "none");  // no digits follow a "0."
}

TEST(Platform, IosFormsByScreenRatio) {
    // The design width is 480 plus the safe width on both sides: 480 + 2 * 60 = 600 for 768x1024
    // and 480 + 2 * 26 = 532 for 640x960.
    struct Case {
        int w, h;
        const char* splash;
        int width, safe;
    } cases[] = {{720, 1280, "logo169", 480, 0},
                 {768, 1024, "logo43", 600, 60},
                 {640, 960, "logo32", 532, 26}};
    for (const auto& c : cases) {
        auto form = Main::iosForm(c.w, c.h);
        EXPECT_STREQ(form.splash, c.splash);
        EXPECT_EQ(form.designWidth, c.width);
        EXPECT_EQ(form.safeWidth, c.safe);
    }
    GameHarness::Options o;
    o.platform = "ios";
    o.width = 768;
    o.height = 1024;
    GameHarness h(o);
    h.toTitle();
    EXPECT_FLOAT_EQ(h.app().stage().stageWidth(), 600);
    // The viewport starts one safe width in from the left, which centres the 480 units of play
    // area in the 600 wide stage.
    EXPECT_FLOAT_EQ(h.app().stage().viewport().x, 60);
    EXPECT_FALSE(h.traceOf("startup", {{"step", "splash"}, {"image", "logo43"}}).empty());
    // The platform is static and would stay on iOS for the tests that follow in this process.
    Main::PLATFORM = Main::ANDROID;
}

TEST(Platform, LargeScreensAskForTheAutomaticProfile) {
    struct Case {
        int w, h;
        const char* profile;
    } cases[] = {{480, 800, "default"}, {1440, 2560, "auto"}};
    for (const auto& c : cases) {
        GameHarness::Options o;
        o.width = c.w;
        o.height = c.h;
        GameHarness h(o);
        // The profile is traced with the "scene" step, which comes at about 0.1 s.
        h.wait(0.2);
        EXPECT_FALSE(h.traceOf("startup", {{"step", "scene"}, {"profile", c.profile}}).empty());
    }
}

TEST(AdMask, StripHeightFromTheDensity) {
    struct Case {
        // A density width from 1 to 400 gives the low strip of 44. Above that it is 64, and so it
        // is for zero and negative values, which tell nothing about the screen.
        int dp, height;
    } cases[] = {{320, 44}, {400, 44}, {401, 64}, {0, 64}, {-5, 64}};
    for (const auto& c : cases) EXPECT_EQ(lumo::Game::maskHeightFor(c.dp), c.height) << c.dp;
    GameHarness h;
    h.wait(0.3);  // the root's last piece
    auto r = h.bounds("adMask");
    ASSERT_TRUE(r);
    // adMaskY counts upwards from the bottom of the 800 high stage, while the bounds count down
    // from the top.
    EXPECT_FLOAT_EQ(r->y, 800.f - static_cast<float>(h.game()->adMaskY()));
}

}  // namespace
