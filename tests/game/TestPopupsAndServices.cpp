/*
 * Drives the running game through a harness and checks popups, notices, singleton managers, list
 * shuffling, scene captures and the title screen. The tests build a fresh harness, bring the game
 * to a state, then advance time by hand with waits, so that animations and fades are checked at
 * chosen moments. Results are read from three places: live display objects, the harness's trace of
 * sounds and calls, and the pixels of captured frames. Where pixels count, an object is hidden
 * between two captures and the difference shows where it is really drawn. Managers, the toast and
 * the extension registry are reached through shared instances or static calls, so a test that
 * changes them has to put them back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <vector>

#include "GameHarness.h"
#include "engine/classic/SimpleButton.h"
#include "engine/classic/Sprite.h"
#include "engine/classic/Stage.h"
#include "engine/classic/TextField.h"
#include "engine/display/Quad.h"
#include "engine/display/Stage.h"
#include "engine/platform/App.h"
#include "engine/platform/Runtime.h"
#include "engine/services/ExtensionRegistry.h"
#include "engine/services/Toast.h"
#include "game/Game.h"
#include "game/Main.h"
#include "game/extensions/ContactMgr.h"
#include "game/manager/AdMgr.h"
#include "game/manager/SoundMgr.h"
#include "game/net/ConnectMgr.h"
#include "game/ui/PopMsg.h"
#include "game/util/ZemUtil.h"

using lumo::Main;
using lumo::PopMsg;

namespace {

// Popup types name their button differently, so the plain name is tried first and the quit
// button's second; the popup must have one of them. The centre is taken in the button's own space
// and then converted, so the popup's scale and position are included. The result suits tapWindow,
// not the tap used for fixed points on the screen.
eng::Point okCentre(PopMsg& pop) {
    auto* ok = pop.getChildByName("okBtn");
    if (!ok) ok = pop.getChildByName(PopMsg::QUIT_OK);
    auto local = ok->localBounds();
    return ok->localToGlobal({local.x + local.width / 2, local.y + local.height / 2});
}

// The cast is unchecked: the popup's child named "message" has to be a classic TextField.
auto* messageOf(PopMsg& pop) {
    return static_cast<eng::classic::TextField*>(pop.getChildByName("message"));
}

// Both connection errors share one Korean text, which the quit test below relies on when it
// compares against conn_err.
TEST(PopMsg, TextsByTypeAndLanguage) {
    struct Case {
        const char* type;
        const char* lang;
        const char* text;
    } cases[] = {
        {"conn_err", "ko", "네트워크 접속이 원활하지 않습니다.\n잠시 후에 다시 실행해주세요."},
        {"conn_err2", "ko", "네트워크 접속이 원활하지 않습니다.\n잠시 후에 다시 실행해주세요."},
        {"conn_err", "en", "Network connection error."},
        {"ver_err", "ko", "새로운 버전으로 업데이트가 필요합니다.\n\"OK\"를 눌러서 확인해보세요."},
        {"ver_err", "en", "New version released.\n Press the OK button to update."},
    };
    for (const auto& c : cases) EXPECT_EQ(PopMsg::textFor(c.type, c.lang), c.text) << c.type;
}

// Follows the popup's whole life: the text appears late, the game beneath is blocked, and OK gives
// touch back.
TEST(PopMsg, ConnectionErrorClosesOnOkAndGivesTheGameBack) {
    GameHarness::Options o;
    o.locale = "en-US";
    GameHarness h(o);
    h.toTitle();
    h.main().showPopup("conn_err");
    PopMsg& pop = *h.main().popMsg();
    EXPECT_FALSE(messageOf(pop)->visible);
    // The two waits bracket the moment the text appears: still hidden after 0.1 s, shown after 0.1
    // + 0.12 = 0.22 s.
    h.wait(0.1);
    EXPECT_FALSE(messageOf(pop)->visible);
    h.wait(0.12);
    EXPECT_TRUE(messageOf(pop)->visible);
    EXPECT_EQ(messageOf(pop)->text, "Network connection error.");
    EXPECT_FALSE(h.game()->touchable);
    EXPECT_FALSE(h.traceOf("sound", {{"name", "csound2"}}).empty());  // the warning sound

    // While it is open the title screen takes no touch.
    h.tap(240, 450);
    // Gives a tap that slipped through time to leave its startCheck in the trace before the trace
    // is found empty.
    h.wait(0.1);
    EXPECT_TRUE(h.traceOf("startCheck").empty());

    auto ok = okCentre(pop);
    h.tapWindow(ok.x, ok.y);
    EXPECT_FALSE(pop.visible);
    EXPECT_TRUE(h.game()->touchable);
    EXPECT_FALSE(h.traceOf("sound", {{"name", "csound1"}}).empty());  // the click
    // The same spot as before now starts the check, which proves that the earlier tap was held
    // back by the popup and did not simply miss.
    h.tap(240, 450);
    EXPECT_FALSE(h.traceOf("startCheck").empty());
}

TEST(PopMsg, VersionErrorOpensTheStoreEachTimeAndStays) {
    GameHarness h;
    h.toTitle();
    h.main().showPopup("ver_err");
    PopMsg& pop = *h.main().popMsg();
    // The popup is still growing when it opens, so the button's centre is measured after it has
    // settled; an earlier point would belong to a smaller popup.
    h.wait(0.3);
    auto ok = okCentre(pop);
    h.tapWindow(ok.x, ok.y);
    // The second tap reuses the same point, which works because this popup neither closes nor
    // moves on OK. Two taps must give two openURL lines.
    h.tapWindow(ok.x, ok.y);
    auto opened = h.traceOf("openURL", {{"url", "market://details?id=air.com.zem.LumoKitchen"}});
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_TRUE(pop.visible);
}

TEST(PopMsg, SecondConnectionErrorQuitsOnOk) {
    GameHarness h;
    h.toTitle();
    h.main().showPopup("conn_err2");
    PopMsg& pop = *h.main().popMsg();
    h.wait(0.3);
    // With default options the harness runs in Korean, and conn_err2 has the same Korean text as
    // conn_err.
    EXPECT_EQ(messageOf(pop)->text, PopMsg::textFor("conn_err", "ko"));
    EXPECT_FALSE(eng::Runtime::shared().quitRequested());
    auto ok = okCentre(pop);
    h.tapWindow(ok.x, ok.y);
    EXPECT_TRUE(eng::Runtime::shared().quitRequested());
    EXPECT_FALSE(h.traceOf("exit").empty());
    // Once the app has quit no time passes: a wait fails at once, naming the frame of the quit,
    // and so does waiting for a state that can no longer come.
    const std::string quitAt = "the app quit at frame " + std::to_string(h.app().frameCount());
    // Either step must throw. The second one waits for a condition that is never true, so nothing
    // but the quit can end it early. ADD_FAILURE does not leave the test, so the other step is
    // still tried.
    for (const auto& step : std::vector<std::function<void()>>{
             [&] { h.wait(1); }, [&] { h.framesUntil([] { return false; }); }}) {
        try {
            step();
            ADD_FAILURE() << "the driver went on after the quit";
        } catch (const lumo::GameDriver::Ended& e) {
            // Searching backwards from position 0 can match at the very start alone, so a result
            // of 0 means that the message begins with quitAt.
            EXPECT_EQ(std::string(e.what()).rfind(quitAt, 0), 0u) << e.what();
        }
    }
}

// A window of 720 is 1.5 times the design width of 480, so the settled scale is 720 / 480 = 1.5.
TEST(PopMsg, ScaledByScreenWidth) {
    GameHarness::Options o;
    o.width = 720;
    o.height = 1200;
    GameHarness h(o);
    h.toTitle();
    h.main().showPopup("conn_err");
    PopMsg& pop = *h.main().popMsg();
    // Read before any time passes: the width starts at 0.5 and grows, while the height has its
    // final scale from the start.
    EXPECT_FLOAT_EQ(pop.scaleX, 0.5f);
    EXPECT_FLOAT_EQ(pop.scaleY, 1.5f);
    h.wait(0.25);
    EXPECT_FLOAT_EQ(pop.scaleX, 1.5f);
    // Half of the window's width, 720 / 2 = 360. The height of 540 is 360 design units times 1.5.
    EXPECT_FLOAT_EQ(pop.x, 360);
    EXPECT_FLOAT_EQ(pop.y, 540);
}

TEST(Services, SingletonsRefuseASecondInstance) {
    GameHarness h;
    // Makes sure that the shared instances exist, so that the constructors called below are second
    // ones.
    lumo::SoundMgr::getInstance();
    lumo::AdMgr::getInstance();
    lumo::ConnectMgr::getInstance();
    lumo::ContactMgr::getInstance();
    EXPECT_THROW({ lumo::SoundMgr second; }, std::logic_error);
    EXPECT_THROW({ lumo::AdMgr second; }, std::logic_error);
    EXPECT_THROW({ lumo::ConnectMgr second; }, std::logic_error);
    // Caught by hand because the message is checked as well as the type. FAIL is reached if the
    // constructor returns, and it ends the test.
    try {
        lumo::ContactMgr second;
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(),
                     "This is a singleton, use getInstance, do not call the constructor directly");
    }
    try {
        lumo::SoundMgr second;
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "인스턴스 생성 오류");
    }
}

TEST(Services, DeviceServicesToastAndMissingExtension) {
    GameHarness h;
    h.toTitle();
    auto& contact = lumo::ContactMgr::getInstance();
    contact.reopen();
    contact.toastMsg("행운이 가득한 하루!");
    EXPECT_FALSE(h.traceOf("toast", {{"text", "행운이 가득한 하루!"}}).empty());
    EXPECT_TRUE(eng::Toast::shared().showing());
    h.screenshot("toast.png");
    // The full life of a notice is its show time plus its fade; the extra 0.1 s keeps the check
    // off the exact boundary.
    h.wait(eng::Toast::SHOW_SECONDS + eng::Toast::FADE_SECONDS + 0.1);
    EXPECT_FALSE(eng::Toast::shared().showing());
    // A notice sent while the last one fades out stands fully for its own time.
    contact.toastMsg("first");
    // Stops halfway through the first notice's fade, so that the second one arrives while the box
    // is partly transparent.
    h.wait(eng::Toast::SHOW_SECONDS + eng::Toast::FADE_SECONDS / 2);
    contact.toastMsg("second");
    h.wait(eng::Toast::SHOW_SECONDS / 2);
    auto* box = h.app().classicStage().root().getChildByName("toast");
    ASSERT_TRUE(box);
    EXPECT_TRUE(eng::Toast::shared().showing());
    // Full alpha here means that the second notice ended the first one's fade. A fade still
    // running would have lowered the alpha or hidden the box.
    EXPECT_FLOAT_EQ(box->colorTransform.alphaMultiplier, 1);
    EXPECT_FALSE(contact.isInstalledApp("com.example.other"));
    EXPECT_FALSE(contact.startApp("com.example.other"));

    // Without the extension every call answers nothing.
    eng::ExtensionRegistry::unregister(lumo::ContactMgr::EXTENSION_ID);
    // Capturing has to begin before reopen, which prints the notice when it finds no extension.
    // The calls after it then answer with 0, an empty string and false.
    testing::internal::CaptureStdout();
    contact.reopen();
    EXPECT_NE(testing::internal::GetCapturedStdout().find("[ContactMgr] context is null."),
              std::string::npos);
    EXPECT_EQ(contact.getDp(), 0);
    EXPECT_EQ(contact.toastMsg("x"), "");
    EXPECT_FALSE(contact.isRunningApp("x"));
    eng::ExtensionRegistry::registerDesktopStandIns();
    contact.reopen();
}

// Covers an empty list, a single entry, distinct entries and repeated ones. Both sides are sorted
// before comparing, so a lost or doubled entry is caught while any order is accepted.
TEST(ZemUtil, ShuffleKeepsItsEntries) {
    struct Case {
        std::vector<int> list;
    } cases[] = {{{}}, {{7}}, {{1, 2, 3}}, {{5, 5, 9, 1, 0, 3, 3, 8}}};
    for (auto c : cases) {
        auto before = c.list;
        lumo::ZemUtil::shuffle(c.list);
        std::sort(before.begin(), before.end());
        std::sort(c.list.begin(), c.list.end());
        EXPECT_EQ(before, c.list);
    }
    int plain[3] = {1, 2, 3};
    lumo::ZemUtil::shuffle(plain);
    std::sort(plain, plain + 3);
    // Packs the three sorted values into one number: 1 + 2 * 10 + 3 * 100 = 321.
    EXPECT_EQ(plain[0] + plain[1] * 10 + plain[2] * 100, 321);
}

TEST(ZemUtil, SceneCaptureIsTheDesignSpaceWhateverTheWindow) {
    // One window is 1.5 times the design size of 480 by 800, the other 0.75 times.
    for (auto size : {std::pair{720, 1200}, std::pair{360, 600}}) {
        GameHarness::Options o;
        o.width = size.first;
        o.height = size.second;
        GameHarness h(o);
        h.toTitle();
        auto& stage = h.app().stage();
        auto marker = std::make_unique<eng::Quad>(10, 10, 0xFF0000);
        // Fills the last 10 by 10 units of the design space, so (475, 795) is its middle. A
        // picture taken at window scale would have that point near (712, 1192) or (356, 596)
        // instead.
        marker->setPosition(470, 790);
        auto* m = stage.addChild(std::move(marker));
        auto picture = lumo::ZemUtil::SceneCapture(stage, 0, 0, 480, 800);
        EXPECT_EQ(picture.width(), 480);
        EXPECT_EQ(picture.height(), 800);
        EXPECT_EQ(picture.getPixel32(475, 795), 0xFFFF0000u) << size.first;
        EXPECT_EQ(picture.getPixel32(10, 10) >> 24, 0xFFu);  // opaque
        auto gone = stage.removeChild(m);
    }
}

// A hole that an erasing draw leaves in the scene is black in the picture, never see-through, and
// a part of the design space is those same pixels, opaque black where it runs past the stage.
TEST(ZemUtil, SceneCaptureIsOpaqueAndCutsTheSamePixels) {
    GameHarness h;
    h.toTitle();
    auto& stage = h.app().stage();
    auto hole = std::make_unique<eng::Quad>(6, 6, 0xFFFFFF);
    hole->blendMode = eng::BlendMode::Erase;
    // The hole covers 440 to 446 across and 20 to 26 down, so (443, 23) lies in its middle, and it
    // also falls inside the part captured below.
    hole->setPosition(440, 20);
    auto* added = stage.addChild(std::move(hole));
    const auto whole = lumo::ZemUtil::SceneCapture(stage, 0, 0, 480, 800);
    const auto part = lumo::ZemUtil::SceneCapture(stage, 430, 10, 60, 30);
    auto gone = stage.removeChild(added);
    EXPECT_EQ(whole.getPixel32(443, 23), 0xFF000000u);
    ASSERT_EQ(part.width(), 60);
    ASSERT_EQ(part.height(), 30);
    EXPECT_FALSE(part.transparent());
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x) {
            // The part starts at 430 and the stage ends at 480, which leaves 50 columns inside: x
            // = 49 is stage column 479, and x = 50 is already past the edge.
            const uint32_t expected = x < 50 ? whole.getPixel32(430 + x, 10 + y) : 0xFF000000u;
            ASSERT_EQ(part.getPixel32(x, y), expected) << x << "," << y;
        }
    EXPECT_FALSE(whole.transparent());
}

// How many pixels of two pictures of the window differ inside `where`.
int differing(const eng::BitmapData& a, const eng::BitmapData& b,
              const std::function<bool(eng::Point)>& where) {
    int n = 0;
    // The loops follow the size of `a`, so both pictures must be equally large. `where` is given
    // the pixel's middle, (12.5, 7.5) for pixel (12, 7), which keeps pixels on a rectangle's
    // border unambiguous.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.getPixel32(x, y) != b.getPixel32(x, y) && where({x + 0.5f, y + 0.5f})) ++n;
    return n;
}

// The bounds of the pixels that differ between two pictures of the window.
eng::Rectangle changed(const eng::BitmapData& a, const eng::BitmapData& b) {
    // Starts empty and stays so for identical pictures. Differing pixels at (3, 4) and (10, 6)
    // give x 3, y 4, width 8 and height 3.
    eng::Rectangle r;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.getPixel32(x, y) != b.getPixel32(x, y))
                r = r.united({static_cast<float>(x), static_cast<float>(y), 1, 1});
    return r;
}

// The notice's pill hugs its text, centred, in both languages; long text wraps between words and
// stays inside the pill.
TEST(Services, ToastPillFitsItsTextInBothLanguages) {
    GameHarness h;
    h.toTitle();
    // May be null before the first notice, so the loop looks it up again after show.
    auto* box = h.app().classicStage().root().getChildByName("toast");
    struct Case {
        const char* text;
        bool wraps;
    };
    // Tallest pill among the one-line texts. The wrapped texts are measured against it, so the
    // one-line cases must come first in the list.
    float oneLine = 0;
    for (const Case& c :
         {Case{"행운이 가득한 하루!", false}, Case{"Saved!", false},
          Case{"오늘은 맛있는 음식이 당신을 기다리고 있어요. 친구와 함께 나눠 먹으면 두 배로 "
               "즐거워요!",
               true},
          Case{"A lucky day: a delicious dish is waiting for you, and sharing it with a friend "
               "doubles the fun!",
               true}}) {
        eng::Toast::shared().show(c.text);
        if (!box) box = h.app().classicStage().root().getChildByName("toast");
        ASSERT_TRUE(box);
        eng::classic::DisplayObject* words = nullptr;
        for (const auto& child : static_cast<eng::classic::Sprite*>(box)->children())
            if (dynamic_cast<eng::classic::TextField*>(child.get())) words = child.get();
        ASSERT_TRUE(words);
        // Text and pill are measured by what disappears from the frame when they are hidden. The
        // words are shown again before the box is hidden, so that both differences are taken
        // against the same full picture.
        const eng::BitmapData with = h.app().captureFrame();
        words->visible = false;
        const eng::Rectangle text = changed(with, h.app().captureFrame());
        words->visible = true;
        box->visible = false;
        const eng::Rectangle pill = changed(with, h.app().captureFrame());
        box->visible = true;
        ASSERT_FALSE(text.isEmpty()) << c.text;
        EXPECT_NEAR(pill.x + pill.width / 2, 240, 2) << c.text;
        EXPECT_NEAR(text.x + text.width / 2, 240, 4) << c.text;
        EXPECT_GE(text.x - pill.x, 10) << c.text;
        EXPECT_GE(pill.right() - text.right(), 10) << c.text;
        EXPECT_GE(text.y - pill.y, 4) << c.text;
        EXPECT_GE(pill.bottom() - text.bottom(), 4) << c.text;
        EXPECT_LE(pill.width, 440) << c.text;
        if (!c.wraps) {
            oneLine = std::max(oneLine, pill.height);
            EXPECT_LT(pill.width, 300) << c.text;
        } else {
            // A pill with wrapped text must be clearly taller: if one line gives 40, it has to
            // exceed 60.
            EXPECT_GT(pill.height, oneLine * 1.5f) << c.text;
        }
    }
}

// Each language shows its own title picture; the version text stands where nothing covers it.
TEST(Screens, TitleInEachLanguage) {
    std::vector<eng::BitmapData> titles;
    // Declared outside the loop because the comparison of both languages at the end needs them;
    // they then hold the bounds from the last pass, en-US.
    eng::Rectangle titleBox, tapBox;
    for (const char* locale : {"ko-KR", "en-US"}) {
        GameHarness::Options o;
        o.locale = locale;
        GameHarness h(o);
        h.toTitle();
        titles.push_back(h.app().captureFrame());
        h.screenshot(std::string("title-") + locale + ".png");
        titleBox = h.bounds("title").value();
        tapBox = h.bounds("taptostart").value();

        eng::DisplayObject* version = h.find("version");
        ASSERT_TRUE(version);
        const eng::Rectangle box = h.bounds("version").value();
        version->visible = false;
        const eng::BitmapData without = h.app().captureFrame();
        version->visible = true;
        EXPECT_GT(differing(titles.back(), without, [&](eng::Point p) { return box.contains(p); }),
                  150)
            << locale << ": the version text is covered";
        // No change outside the version's box also shows that nothing else on the screen moved
        // between the two captures.
        EXPECT_EQ(differing(titles.back(), without, [&](eng::Point p) { return !box.contains(p); }),
                  0)
            << locale;
        EXPECT_TRUE(titleBox.intersection(box).isEmpty()) << locale;

        // The house-ad banner and the sound button overlap the title's box, never its drawing.
        const eng::Rectangle banner = h.bounds("houseAd").value();
        const eng::Rectangle sound = h.bounds("onSoundBtn").value();
        // If the banner were not on screen, finding no title pixels beneath it would say little.
        ASSERT_TRUE(h.shown("houseAd")) << locale;
        eng::DisplayObject* covers[] = {h.find("houseAd"), h.find("onSoundBtn")};
        // The covers are hidden in both pictures, so any part of the title that lies beneath them
        // would show up as a difference once the title is hidden too.
        for (auto* cover : covers) cover->visible = false;
        const eng::BitmapData uncovered = h.app().captureFrame();
        h.find("title")->visible = false;
        const eng::BitmapData untitled = h.app().captureFrame();
        h.find("title")->visible = true;
        for (auto* cover : covers) cover->visible = true;
        EXPECT_EQ(differing(uncovered, untitled,
                            [&](eng::Point p) { return banner.contains(p) || sound.contains(p); }),
                  0)
            << locale << ": the title lies under the banner or the sound button";

        // Comes last in the pass, since this popup stays open and would cover the title in later
        // captures.
        h.main().showPopup("ver_err");
        h.wait(0.3);
        h.screenshot(std::string("popup-") + locale + ".png");
        EXPECT_GT(differing(titles.back(), h.app().captureFrame(), [](eng::Point) { return true; }),
                  10000)
            << locale << ": no popup drawn";
    }
    // The title and the tap-to-start picture change with the language; the rest of the screen
    // (chef, dishes, buttons, version) does not.
    EXPECT_GT(differing(titles[0], titles[1], [&](eng::Point p) { return titleBox.contains(p); }),
              2000);
    EXPECT_GT(differing(titles[0], titles[1], [&](eng::Point p) { return tapBox.contains(p); }),
              500);
    // Demands an exact match outside both boxes, so anything on the title screen that differed
    // between the two runs would fail here.
    EXPECT_EQ(differing(titles[0], titles[1],
                        [&](eng::Point p) { return !titleBox.contains(p) && !tapBox.contains(p); }),
              0);
}

}  // namespace
