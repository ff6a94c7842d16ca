#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "DifferingPixels.h"
#include "DishPlayer.h"
#include "GameHarness.h"
#include "ServerCase.h"
#include "StationPlayer.h"
#include "engine/classic/Sprite.h"
#include "engine/classic/Stage.h"
#include "engine/classic/TextField.h"
#include "engine/display/Image.h"
#include "engine/display/Stage.h"
#include "engine/platform/App.h"
#include "engine/platform/Runtime.h"
#include "engine/services/NativeAlert.h"
#include "engine/services/PhotoPicker.h"
#include "engine/textures/BitmapData.h"
#include "engine/textures/RenderTexture.h"
#include "game/Assets.h"
#include "game/Game.h"
#include "game/objects/LumoObj.h"
#include "game/objects/common/ColorObj.h"
#include "game/objects/common/DrawTest.h"
#include "game/objects/common/EndingScreen.h"
#include "game/screens/InGame.h"
#include "game/util/ZemUtil.h"

namespace fs = std::filesystem;
using lumo::DrawTest;
using lumo::EndingScreen;

namespace {

// Pixels of `bitmap` inside `area` with some alpha.
int painted(const eng::BitmapData& bitmap, eng::Rectangle area = {0, 0, 1e6f, 1e6f}) {
    // The default area is far larger than a bitmap and is cut down to its size by the loop bounds,
    // so leaving it out counts the whole picture. The far edges are exclusive: {20, 290, 1, 50}
    // looks at column 20, rows 290 to 339.
    int n = 0;
    for (int y = std::max(0, int(area.y)); y < std::min(bitmap.height(), int(area.y + area.height));
         ++y)
        for (int x = std::max(0, int(area.x));
             x < std::min(bitmap.width(), int(area.x + area.width)); ++x)
            n += (bitmap.getPixel32(x, y) >> 24) > 0;
    return n;
}

// A cooking run brought to the ending screen of one dish.
class Ending : public ::testing::Test {
  protected:
    explicit Ending(GameHarness::Options options = {}) : h(server.pointAt(options)) {}
    void SetUp() override {
        h.toTitle();
        h.toCooking();
    }
    lumo::InGame& game() { return *h.game()->inGame(); }
    EndingScreen& ending() { return *static_cast<EndingScreen*>(h.find("ending")); }
    DrawTest& canvas() { return ending().drawTest(); }
    // Chooses the dish, jumps to its serving scene through the scenes that put the earlier
    // stations away (the cutting board would stay under the ending otherwise), and pours its
    // sauce.
    void serve(int kind) {
        h.wait(0.6);
        h.tapOn("choicePanel" + std::to_string(kind));
        h.wait(0.9);
        for (int scene : kind == 0 ? std::vector<int>{9} : std::vector<int>{12, 13, 15})
            game().moveScene(scene);
        StationPlayer hand(h);
        ASSERT_TRUE(DishPlayer(hand).pourSauce());
    }
    // Serves the dish and leaves the decoration menu by the next button: the ending has been
    // open 0.6 s.
    void toEnding(int kind = 0) {
        serve(kind);
        if (HasFatalFailure()) return;
        StationPlayer hand(h);
        DishPlayer(hand).next();
        h.wait(2.2 + 0.6);
        ASSERT_TRUE(h.shown("ending"));
    }
    void replayToEnding(int kind) {
        h.tapOn("replayBtn");
        toEnding(kind);
    }
    // Opens the picker of `tool` and picks swatch `i`.
    void pick(const std::string& tool, int i) {
        h.tapOn(tool);
        h.tapOn("swatch" + std::to_string(i));
        h.wait(0.2);
    }
    std::string topName(float x, float y) {
        auto* hit = h.app().stage().hitTest({x, y});
        return hit ? hit->name.str() : "";
    }
    // Leaves decoration mode, which hands the strokes over to the snapshot, and compares the
    // snapshot and the screen with what a hand-over of the whole canvas, scaled to design size,
    // gives: the same pixels, to the last bit.
    void leaveAndCompareWithWholeCanvas(const std::string& step) {
        SCOPED_TRACE(step);
        h.tapOn("replayBtn");
        ASSERT_FALSE(h.shown("drawBtn"));
        const eng::BitmapData snapshot = ending().snapshot();
        const eng::BitmapData screen = lumo::ZemUtil::SceneCapture(h.app().stage(), 0, 0, 480, 800);
        auto target = std::static_pointer_cast<eng::RenderTexture>(
            static_cast<eng::Image*>(h.find("canvas"))->texture());
        ASSERT_TRUE(target);
        target->clear();
        eng::Image whole(eng::Texture::fromBitmapData(canvas().getCanvas()));
        target->draw(whole);
        const eng::BitmapData wholeSnapshot = ending().snapshot();
        ASSERT_EQ(wholeSnapshot.width(), snapshot.width());
        auto count = [](const std::vector<bool>& differing) {
            return std::count(differing.begin(), differing.end(), true);
        };
        EXPECT_EQ(count(differingPixels(snapshot, wholeSnapshot)), 0);
        EXPECT_EQ(count(differingPixels(
                      screen, lumo::ZemUtil::SceneCapture(h.app().stage(), 0, 0, 480, 800))),
                  0);
    }
    // No reward button over the pickers of the ending's tools.
    ServerCase server{"noOffers"};
    GameHarness h;
};

TEST_F(Ending, OpensWithFadeSpeechBoxAndMainRow) {
    serve(1);
    // Left by the next button, as a player leaves it (a jump would leave the button on screen).
    StationPlayer hand(h);
    DishPlayer(hand).next();
    // Stops just short of the opening, so that the trace is cleared before the opening sounds are
    // recorded and the frame stepping below finds the first frame with the ending on screen.
    h.wait(2.1);
    h.clearTrace();
    ASSERT_TRUE(h.framesUntil([&] { return h.shown("ending"); }));
    // Every later time in this test counts from this frame. The waits subtract the time already
    // spent, so the frames used by checks in between do not add up to a drift.
    const double t0 = h.time();
    EXPECT_TRUE(h.shown("qd"));
    EXPECT_EQ(ending().kind(), 1);
    // All sound stops, then the change sound and the ending music.
    ASSERT_FALSE(h.traceOf("soundStopAll").empty());
    EXPECT_FALSE(h.traceOf("sound", {{"name", "SOUND_CHANGE"}}).empty());
    EXPECT_FALSE(h.traceOf("sound", {{"name", "music1"}}).empty());
    h.wait(0.55);
    EXPECT_FALSE(h.shown("qd"));
    // Five buttons 96 units apart, starting at x 1: 1 + 4 * 96 = 385 for the last one.
    const std::vector<std::pair<std::string, float>> row = {
        {"replayBtn", 1}, {"decoBtn", 97}, {"loadBgBtn", 193}, {"mailBtn", 289}, {"photoBtn", 385}};
    for (const auto& [name, x] : row) {
        EXPECT_TRUE(h.shown(name)) << name;
        EXPECT_FLOAT_EQ(h.find(name)->x, x) << name;
        EXPECT_FLOAT_EQ(h.find(name)->y, 620) << name;
    }
    for (const char* tool : {"penBtn", "drawBtn", "stickerBtn", "eraserBtn", "eraseAllBtn"})
        EXPECT_FALSE(h.shown(tool)) << tool;
    EXPECT_TRUE(h.shown("talkBox"));
    EXPECT_TRUE(h.shown("eatTxt"));
    // At rest the speech box clears the place of the reward button over the top right (hidden
    // here, with no offer to show).
    h.wait(t0 + 1.2 - h.time());
    // The button is not shown, yet its bounds must still be available, since the speech box is
    // measured against the place it would take.
    ASSERT_TRUE(h.bounds("adfreeBtn"));
    EXPECT_FLOAT_EQ(h.find("talkBox")->scaleX, 1);
    EXPECT_LT(h.bounds("talkBox")->right(), h.bounds("adfreeBtn")->x);
    // The bite hint is fading over the dish, and gone once its 2 s are over.
    EXPECT_TRUE(h.shown("touchArrow"));
    // At 1.2 s of a 2 s fade the alpha must lie clearly between its ends. The wide range proves
    // that it is fading without fixing the curve.
    EXPECT_GT(h.find("touchArrow")->alpha, 0.05f);
    EXPECT_LT(h.find("touchArrow")->alpha, 0.95f);
    h.wait(t0 + 1.55 - h.time());
    EXPECT_FALSE(h.shown("eatTxt"));
    // The words go before the box: at 1.55 s the text is hidden while the box is still shrinking.
    EXPECT_GT(h.find("talkBox")->scaleX, 0.05f);
    h.wait(t0 + 2.12 - h.time());
    // Either way of being gone will do, hidden or shrunk to nothing, so the check does not depend
    // on when the box is taken off the screen.
    EXPECT_FALSE(h.shown("talkBox") && h.find("talkBox")->scaleX > 0.001f) << "gone at 2.1 s";
    EXPECT_FALSE(h.shown("touchArrow"));
    h.screenshot("ending_normal_en.png");
}

TEST_F(Ending, DecorationModeSwapsTheRowsAndCoversTheDish) {
    toEnding(0);
    // toEnding returns 0.6 s after the opening, so this is the opening time. It is needed at the
    // end of the test to wait past the moment when the bite hint's fade would have finished.
    const double opened = h.time() - 0.6;
    EXPECT_NE(topName(240, 400), "hitzone");
    ASSERT_TRUE(h.shown("touchArrow"));
    EXPECT_GT(h.find("touchArrow")->alpha, 0.5f);
    h.tapOn("decoBtn");
    EXPECT_FALSE(h.shown("touchArrow")) << "no bite hint over the canvas";
    // The tools stand 75 units apart from x 5, and the replay button moves from x 1 to 385, to the
    // right of the last tool at 305.
    const std::vector<std::pair<std::string, float>> tools = {{"penBtn", 5},
                                                              {"drawBtn", 80},
                                                              {"stickerBtn", 155},
                                                              {"eraserBtn", 230},
                                                              {"eraseAllBtn", 305}};
    for (const auto& [name, x] : tools) {
        EXPECT_TRUE(h.shown(name)) << name;
        EXPECT_FLOAT_EQ(h.find(name)->x, x) << name;
        EXPECT_FLOAT_EQ(h.find(name)->y, 640) << name;
    }
    EXPECT_FLOAT_EQ(h.find("replayBtn")->x, 385);
    for (const char* hidden : {"decoBtn", "loadBgBtn", "mailBtn", "photoBtn"})
        EXPECT_FALSE(h.shown(hidden)) << hidden;
    // The canvas takes every touch over the dish: no bite, no cookie.
    const eng::Rectangle cookie = *h.bounds("cookie");
    // The same point is tapped in both modes. The tap that must do nothing here opens the cookie
    // later, which shows that the point was right and that the canvas was what stopped it.
    const eng::Point cookieAt{cookie.x + cookie.width / 2, cookie.y + cookie.height / 2};
    for (eng::Point p : {eng::Point{240, 400}, eng::Point{90, 560}, cookieAt})
        EXPECT_EQ(topName(p.x, p.y), "hitzone");
    h.clearTrace();
    h.tap(cookieAt.x, cookieAt.y);
    EXPECT_TRUE(h.traceOf("toast").empty());
    EXPECT_TRUE(h.traceOf("sound", {{"name", "SOUND_EAT_COOKIE1"}}).empty());
    EXPECT_TRUE(canvas().canvasShown());
    h.screenshot("ending_deco_ko.png");

    // The eraser opens no picker; the other three tools do.
    const std::vector<std::pair<std::string, int>> pickers = {
        {"penBtn", lumo::ColorObj::BRUSHES},
        {"drawBtn", lumo::ColorObj::COLOURS},
        {"stickerBtn", lumo::ColorObj::STICKERS},
        {"eraserBtn", -1}};
    for (const auto& [tool, set] : pickers) {
        h.tapOn(tool);
        // May be null or stale for the eraser; it is read only after the tools without a picker
        // have been skipped.
        auto* picker = static_cast<lumo::ColorObj*>(h.find("colorObj"));
        EXPECT_EQ(h.shown("colorObj"), set >= 0) << tool;
        EXPECT_EQ(canvas().canvasShown(), set < 0) << tool;
        if (set < 0) continue;
        EXPECT_EQ(picker->type(), set);
        if (set == lumo::ColorObj::COLOURS) h.screenshot("picker_colours.png");
        if (set == lumo::ColorObj::STICKERS) h.screenshot("picker_stickers.png");
        h.tapOn("backBtnS");
        h.wait(0.15);
        EXPECT_FALSE(h.shown("colorObj"));
        EXPECT_TRUE(canvas().canvasShown()) << "back from the " << tool << " picker";
    }
    h.tapOn("replayBtn");
    EXPECT_FALSE(h.shown("drawBtn"));
    EXPECT_FLOAT_EQ(h.find("replayBtn")->x, 1);
    EXPECT_TRUE(h.shown("photoBtn"));
    EXPECT_FALSE(canvas().canvasShown());
    EXPECT_TRUE(h.shown("ending")) << "replay in decoration mode only leaves the mode";
    // The hint does not come back with the bites, within its fade's time or after.
    EXPECT_FALSE(h.shown("touchArrow"));
    // The picker loop may already have used up this time, so the wait is held at zero or more.
    h.wait(std::max(0.0, opened + 2.1 - h.time()));
    EXPECT_FALSE(h.shown("touchArrow"));
    // Back in normal mode the cookie opens, its fortune a system toast.
    h.tap(cookieAt.x, cookieAt.y);
    EXPECT_EQ(h.traceOf("toast").size(), 1u);
    // The fortune, of one line or two, lies over the kitchen's background alone: no pixel of the
    // dish, its plates, the cookie or a button is under its pill. So does a notice that would
    // take more lines, such as a long desktop path of a saved picture: the path loses its middle
    // and keeps its file name, other text is cut after two lines.
    const std::string longPath =
        "File saved! /home/a-chef-with-a-long-name/Pictures/Photos from the kitchen/2026 "
        "holidays/VERIROZIR/1766529012345.png";
    const std::string longFortune =
        "Good news is on its way, like noodles to a hungry chef, and a warm meal shared with "
        "friends and family is a joy doubled, tripled and more.";
    // The first text is the fortune the cookie really gave, copied out of the trace before the
    // calls below add more toasts to it. The others force one short line, a path too long for the
    // pill and a sentence too long for it.
    for (const std::string& text : {std::string(h.traceOf("toast").at(0)["text"]),
                                    std::string("Good news is on its way, like noodles to a "
                                                "hungry chef."),
                                    longPath, longFortune}) {
        ending().showToast(text);
        h.frames(2);
        const auto pill = h.classicBounds("toast");
        ASSERT_TRUE(pill);
        auto* box = h.app().classicStage().root().getChildByName("toast");
        std::string shown;
        // The words on screen are read from the text field inside the toast, because the trace
        // holds the full text and cannot show how it was shortened.
        for (const auto& child : static_cast<eng::classic::Sprite*>(box)->children())
            if (auto* words = dynamic_cast<eng::classic::TextField*>(child.get()))
                shown = words->text;
        EXPECT_EQ(h.traceOf("toast").back()["text"], text) << "the trace keeps it whole";
        if (text == longPath) {
            EXPECT_NE(shown.find("..."), std::string::npos) << shown;
            // rfind with position 0 can match only at the very start, so a result of 0 means that
            // the text begins with these words.
            EXPECT_EQ(shown.rfind("File saved! /home/", 0), 0u) << shown;
            EXPECT_TRUE(shown.ends_with("/1766529012345.png")) << shown;
        }
        if (text == longFortune) {
            EXPECT_TRUE(shown.ends_with("...")) << shown;
        }
        // The pill is hidden in both captures, one with the dish and the ending and one without
        // them. A pixel that differs inside the pill's bounds therefore belongs to something the
        // pill would cover, and the count must be 0.
        box->visible = false;
        const eng::BitmapData all = h.app().captureFrame();
        eng::DisplayObject* layers[] = {h.find("jajang"), h.find("ending")};
        for (auto* layer : layers) layer->visible = false;
        const eng::BitmapData background = h.app().captureFrame();
        for (auto* layer : layers) layer->visible = true;
        box->visible = true;
        int covered = 0;
        for (int y = int(pill->y); y < int(pill->bottom()); ++y)
            for (int x = int(pill->x); x < int(pill->right()); ++x)
                covered += all.getPixel32(x, y) != background.getPixel32(x, y);
        EXPECT_EQ(covered, 0) << text;
    }
    h.screenshot("ending_fortune.png");
}

TEST_F(Ending, StrokesSurviveTheModeAndEraseAllEmptiesThePicture) {
    toEnding(0);
    h.tapOn("decoBtn");
    h.wait(0.2);
    h.drag(100, 200, 380, 260, 12, 3);
    EXPECT_GT(painted(canvas().canvasData()), 100);
    h.screenshot("ending_painted.png");
    h.tapOn("replayBtn");  // leaves decoration mode: the strokes go to the snapshot
    EXPECT_GT(painted(ending().snapshot()), 100);
    h.tapOn("decoBtn");
    h.wait(0.2);
    EXPECT_EQ(painted(ending().snapshot()), 0) << "the canvas alone shows the strokes";
    EXPECT_GT(painted(canvas().canvasData()), 100);
    h.tapOn("eraseAllBtn");
    EXPECT_EQ(painted(canvas().canvasData()), 0);
    h.tapOn("replayBtn");
    EXPECT_EQ(painted(ending().snapshot()), 0);
    // Erased and left at once, before the snapshot's clear was due: the old strokes go too.
    h.tapOn("decoBtn");
    h.wait(0.2);
    h.drag(100, 200, 380, 260, 12, 3);
    h.tapOn("replayBtn");
    ASSERT_GT(painted(ending().snapshot()), 100);
    h.tapOn("decoBtn");
    const double entered = h.time();
    h.tapOn("eraseAllBtn");
    h.tapOn("replayBtn");
    ASSERT_LT(h.time() - entered, 0.1) << "within the clear's delay";
    EXPECT_EQ(painted(ending().snapshot()), 0);
}

TEST_F(Ending, OnlyThePaintedPartIsHandedOverWithTheWholeCanvassPixels) {
    toEnding(1);
    h.tapOn("decoBtn");
    h.wait(0.2);
    // Into the top left corner and past the left edge: the part is cut at the canvas's edges.
    h.drag(60, 40, 0, 0, 6, 2);
    const DrawTest::Part corner = canvas().getCanvasPart();
    EXPECT_EQ(corner.x, 0);
    EXPECT_EQ(corner.y, 0);
    EXPECT_LT(corner.pixels.width(), 100);
    EXPECT_LT(corner.pixels.height(), 100);
    leaveAndCompareWithWholeCanvas("a stroke into a corner");

    h.tapOn("decoBtn");
    h.wait(0.2);
    pick("stickerBtn", 2);
    h.tap(455, 420, 2);
    const DrawTest::Part both = canvas().getCanvasPart();
    EXPECT_EQ(both.x, 0);
    EXPECT_GT(both.pixels.width(), 400) << "the corner's stroke and the sticker";
    EXPECT_EQ(painted(both.pixels, {0, float(both.pixels.height() - 1), 1e6f, 1}), 0)
        << "a clear ring at the bottom";
    leaveAndCompareWithWholeCanvas("a sticker near the right edge");

    h.tapOn("decoBtn");
    h.wait(0.2);
    h.tapOn("eraserBtn");
    h.drag(455, 380, 455, 460, 8, 2);
    h.drag(0, 20, 60, 20, 8, 2);
    leaveAndCompareWithWholeCanvas("erased across both");

    h.tapOn("decoBtn");
    h.wait(0.2);
    h.tapOn("eraseAllBtn");
    EXPECT_TRUE(canvas().getCanvasPart().pixels.empty());
    // The canvas on screen is clear as well: hiding it changes no pixel.
    h.frames(1);
    const eng::BitmapData cleared = h.app().captureFrame();
    auto* holder = h.app().classicStage().root().getChildByName("canvasHolder");
    ASSERT_TRUE(holder && holder->visible);
    holder->visible = false;
    const std::vector<bool> covered = differingPixels(cleared, h.app().captureFrame());
    holder->visible = true;
    EXPECT_EQ(std::count(covered.begin(), covered.end(), true), 0);
    h.tapOn("replayBtn");
    EXPECT_EQ(painted(ending().snapshot()), 0);
}

TEST_F(Ending, PenStrokesAreContinuousAndSeveralFingersPaint) {
    toEnding(0);
    h.tapOn("decoBtn");
    h.wait(0.2);
    // One sample across the whole screen: a continuous line.
    h.down(4, 20, 300);
    h.frames(1);
    h.move(4, 460, 330);
    // The finger jumps 440 units between two frames, so the line is continuous only if the canvas
    // fills in the way between two samples.
    h.up(4, 460, 330);
    h.frames(1);
    // Bound once and read again after the erasing and the next strokes, so the test relies on
    // canvasData() giving the live bitmap and not a copy.
    const auto& pixels = canvas().canvasData();
    // The line sinks from y 300 to 330, so a window of rows 290 to 339 holds it at every column.
    // One empty column is a gap.
    for (int x = 20; x <= 460; ++x) {
        int column = painted(pixels, {float(x), 290, 1, 50});
        ASSERT_GT(column, 0) << "gap at x " << x;
    }
    // Two fingers at once, each with a path of its own.
    h.tapOn("eraseAllBtn");
    // Both fingers stay down together and move by turns, one to the right and one downwards, so a
    // canvas that kept a single last position would join the two paths.
    h.down(5, 60, 150);
    h.down(6, 300, 450);
    for (int i = 1; i <= 5; ++i) {
        h.move(5, 60 + 20.0f * i, 150);
        h.move(6, 300, 450 + 20.0f * i);
        h.frames(1);
    }
    h.up(5, 160, 150);
    h.up(6, 300, 550);
    h.frames(1);
    EXPECT_GT(painted(pixels, {60, 140, 100, 20}), 300);
    EXPECT_GT(painted(pixels, {290, 450, 20, 100}), 300);
    // This block lies between the paths. A line joining the starts (60, 150) and (300, 450) would
    // cross it, for example near (200, 325), so any paint here means that the fingers were mixed
    // up.
    EXPECT_EQ(painted(pixels, {170, 200, 100, 200}), 0);
}

TEST_F(Ending, OnePressStampsOneStickerAndColoursOnlyTintThePen) {
    toEnding(1);
    h.tapOn("decoBtn");
    h.wait(0.2);
    // The swatch's colour is compared without its alpha byte, since the brush decides how opaque a
    // pixel is while the swatch decides only red, green and blue.
    pick("drawBtn", 10);  // 0x458CF5
    h.tap(100, 150, 2);
    const auto& pixels = canvas().canvasData();
    const uint32_t pen = pixels.getPixel32(100, 150);
    EXPECT_EQ(pen & 0xFFFFFF, 0x458CF5u);
    EXPECT_GT(pen >> 24, 0u);
    // Brush edges keep their own alpha.
    bool softEdge = false;
    // One partly transparent pixel in the exact colour is enough: tinting must replace the colour
    // and leave the alpha of the brush's shape as it was.
    for (uint32_t p : canvas().brush().pixels())
        softEdge |= (p >> 24) > 0 && (p >> 24) < 255 && (p & 0xFFFFFF) == 0x458CF5;
    EXPECT_TRUE(softEdge);

    pick("stickerBtn", 1);
    // A copy, not a reference, because the brush is replaced by the picks further down and is then
    // compared with these pixels.
    const eng::BitmapData sticker = canvas().brush();
    h.down(2, 240, 400);
    h.frames(1);
    for (int i = 1; i <= 6; ++i) {
        h.move(2, 240 + 15.0f * i, 400);
        h.frames(1);
    }
    h.up(2, 330, 400);
    h.frames(1);
    const float w = float(sticker.width()), hh = float(sticker.height());
    // The sticker is expected centred on the press at (240, 400). The finger then moves on by 6 *
    // 15 = 90 units, so a second stamp at its end would reach 90 units beyond this area's right
    // edge, into the block that must be empty.
    const eng::Rectangle under{240 - w / 2, 400 - hh / 2, w, hh};
    EXPECT_GT(painted(pixels, under), 0);
    EXPECT_EQ(painted(pixels, {under.x + w, 300, 200, 200}), 0) << "moving stamps nothing";
    // A colour picked now leaves the sticker's own colours.
    pick("drawBtn", 19);
    pick("stickerBtn", 1);
    EXPECT_EQ(canvas().brush().pixels(), sticker.pixels());
}

class EndingLargeWindow : public Ending {
  protected:
    // Static because it runs to make the base class's argument, before any part of the fixture
    // exists. The window is twice the design size of 480 x 800 both ways, so one unit covers two
    // device pixels.
    static GameHarness::Options large() {
        GameHarness::Options o;
        o.width = 960;
        o.height = 1600;
        return o;
    }
    EndingLargeWindow() : Ending(large()) {}
};

TEST_F(EndingLargeWindow, BrushesKeepDesignSizeAndTheEraserIsTwentyPixels) {
    toEnding(0);
    h.tapOn("decoBtn");
    h.wait(0.2);
    EXPECT_EQ(canvas().canvasData().width(), 960);
    pick("penBtn", 3);
    auto sheet = lumo::Assets::getXml("StickerSheetXml");
    ASSERT_TRUE(sheet);
    const int region = sheet->document_element()
                           .find_child_by_attribute("name", "penObj0003")
                           .attribute("width")
                           .as_int();
    ASSERT_GT(region, 0);
    EXPECT_EQ(canvas().brush().width(), 2 * region) << "design size at two pixels a unit";
    // Paint a block, then one eraser press in its middle.
    for (int y = 380; y <= 420; y += 10) h.drag(200, float(y), 280, float(y), 8, 2);
    h.tapOn("eraserBtn");
    h.tap(240, 400, 2);
    const auto& pixels = canvas().canvasData();
    int hole = 0;
    for (int x = 440; x < 520; ++x) hole += (pixels.getPixel32(x, 800) >> 24) == 0;
    EXPECT_EQ(hole, 20) << "20 device pixels: 10 design units";
    EXPECT_EQ(canvas().getCanvas().width(), 480);
    EXPECT_EQ(canvas().getCanvas().height(), 800);
    // Two device pixels a design pixel: the painted part is scaled down the way the whole is.
    pick("drawBtn", 10);
    h.drag(440, 300, 479, 340, 4, 2);
    const DrawTest::Part part = canvas().getCanvasPart();
    EXPECT_EQ(part.x + part.pixels.width(), 480) << "a stroke to the right edge";
    leaveAndCompareWithWholeCanvas("a scaled canvas");
}

class EndingEnglish : public Ending {
  protected:
    static GameHarness::Options english() {
        GameHarness::Options o;
        o.locale = "en-US";
        return o;
    }
    EndingEnglish() : Ending(english()) {}
};

// Replays the two dishes by turns, answers the first two prompts with no and the third with yes,
// and goes on to the last replay to see that no prompt follows.
TEST_F(EndingEnglish, RatePromptComesAboutOneReplayInFiveAndNeverAfterYes) {
    toEnding(0);
    int prompts = 0;
    bool answeredYes = false;
    // At one in five, 30 replays give about 6 prompts on average. At least three are needed for
    // the run to reach the yes.
    const int replays = 30;
    for (int i = 0; i < replays; ++i) {
        h.clearTrace();
        replayToEnding(i % 2);
        auto alerts = h.traceOf("alert");
        if (alerts.empty()) continue;
        ++prompts;
        ASSERT_FALSE(answeredYes) << "a prompt after yes, replay " << i;
        EXPECT_EQ(alerts[0]["title"], "Rate & review");
        EXPECT_EQ(alerts[0]["message"], "Did you have fun games? Rate please~");
        EXPECT_EQ(alerts[0]["buttons"], (std::vector<std::string>{"NO", "YES"}));
        if (prompts < 3) {
            ASSERT_TRUE(eng::NativeAlert::answer(0));  // NO: nothing happens
            // The marker file is what ends the prompts, so a no must not leave one behind.
            EXPECT_FALSE(eng::Runtime::shared().fileExists(EndingScreen::SCORE_FILE));
            continue;
        }
        ASSERT_TRUE(eng::NativeAlert::answer(1));
        answeredYes = true;
        EXPECT_EQ(h.traceOf("openURL").size(), 1u);
        auto marker = eng::Runtime::shared().readFile(EndingScreen::SCORE_FILE);
        ASSERT_TRUE(marker);
        EXPECT_EQ(*marker, (std::vector<uint8_t>{0x00, 0x01, 0x31}));
    }
    EXPECT_TRUE(answeredYes);
    // About one in five, among all replays (those after yes drew their chance too).
    EXPECT_GE(prompts, 3);
    EXPECT_LE(prompts, 12);
}

TEST_F(Ending, PicturesAreSavedWithStrokesAndWithoutButtonsAndSharedTwice) {
    toEnding(0);
    h.tapOn("decoBtn");
    h.wait(0.2);
    h.drag(60, 300, 420, 300, 10, 2);
    h.tapOn("replayBtn");
    // Taken with the button row on screen, for comparison with the saved file, from which the row
    // must be missing.
    const eng::BitmapData withButtons =
        lumo::ZemUtil::SceneCapture(h.app().stage(), 0, 0, 480, 800);
    h.clearTrace();
    h.tapOn("photoBtn");
    auto toasts = h.traceOf("toast");
    ASSERT_EQ(toasts.size(), 1u);
    const std::string text = toasts[0]["text"];
    const std::string prefix = "File saved! ";
    ASSERT_EQ(text.rfind(prefix, 0), 0u) << text << " (in English for Korean players too)";
    // The path is cut out of the toast, so the file checked from here on is the very one the
    // player was told about.
    const fs::path file = text.substr(prefix.size());
    EXPECT_EQ(file.parent_path(), eng::Runtime::shared().picturesFolder() / "VERIROZIR");
    EXPECT_EQ(h.traceOf("mediaScan", {{"file", file.string()}}).size(), 1u);
    auto saved = eng::BitmapData::load(file.string());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->width(), 480);
    EXPECT_EQ(saved->height(), 800);
    // This point lies on the stroke drawn along y 300. High red and low green show that the pen's
    // paint reached the file and not merely the dish behind it.
    const uint32_t stroke = saved->getPixel32(240, 300);
    EXPECT_GT((stroke >> 16) & 0xFF, 200u);
    EXPECT_LT((stroke >> 8) & 0xFF, 60u);
    // Where the buttons stand on screen, the saved picture shows what lies behind them.
    int differing = 0;
    // Row 667 runs through the button row, which starts at y 620. It is sampled at 92 points, and
    // more than 40 must differ, which leaves room for gaps between buttons and for equal colours.
    for (int x = 10; x < 470; x += 5)
        differing +=
            (saved->getPixel32(x, 667) & 0xFFFFFF) != (withButtons.getPixel32(x, 667) & 0xFFFFFF);
    EXPECT_GT(differing, 40);
    EXPECT_TRUE(h.shown("photoBtn")) << "the buttons are back";

    h.clearTrace();
    h.tapOn("mailBtn");
    // The second tap follows at once, so the file names must differ even for two shares in quick
    // succession; otherwise the second would overwrite the first.
    h.tapOn("mailBtn");
    auto shares = h.traceOf("shareImage");
    ASSERT_EQ(shares.size(), 2u);
    EXPECT_NE(shares[0]["file"], shares[1]["file"]);
    EXPECT_EQ(shares[0]["title"], "공유");
    for (const auto& s : shares) EXPECT_TRUE(fs::exists(s["file"].get<std::string>()));
    auto opened = h.traceOf("openURL");
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0]["url"].get<std::string>().rfind("file:///", 0), 0u);
}

TEST_F(Ending, SavingIntoAnUnwritableFolderFailsWithNoFile) {
    toEnding(0);
    const fs::path pictures = eng::Runtime::shared().picturesFolder();
    fs::create_directories(pictures);
    // A file where the folder should be fails for every user; a read-only folder for all but root.
    std::ofstream(pictures / "VERIROZIR") << "not a folder";
    h.clearTrace();
    h.tapOn("mailBtn");
    auto toasts = h.traceOf("toast");
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0]["text"], "File save failed!");
    EXPECT_TRUE(h.traceOf("mediaScan").empty());
    EXPECT_TRUE(h.traceOf("shareImage").empty());
    // The buttons are hidden for the picture, so a failed save must bring them back too, or the
    // player would be stuck without them.
    EXPECT_TRUE(h.shown("photoBtn"));

    fs::remove(pictures / "VERIROZIR");
    // With the blocking file removed the folder has to be made anew, which fails when its parent
    // may be read and entered but not written.
    fs::permissions(pictures, fs::perms::owner_read | fs::perms::owner_exec);
    if (::geteuid() != 0) {
        h.clearTrace();
        h.tapOn("photoBtn");
        EXPECT_EQ(h.traceOf("toast").at(0)["text"], "File save failed!");
        EXPECT_FALSE(fs::exists(pictures / "VERIROZIR"));
    }
    // Write access comes back on either path, since the failed checks above do not leave the test;
    // a locked folder would get in the way of whatever uses or removes it next.
    fs::permissions(pictures, fs::perms::owner_all);
}

// A photo of w x h whose top-left quarter-by-half is red and the rest blue, so a cut shows.
eng::BitmapData twoTone(int w, int h) {
    // The ground is opaque blue, and the first half along the longer side turns red: columns 0 to
    // 999 of a 2000 x 1000 photo, rows 0 to 449 of a 600 x 900 one.
    eng::BitmapData photo(w, h, false, 0xFF0000FF);
    if (w >= h)
        photo.fillRect({0, 0, float(w) / 2, float(h)}, 0xFFFF0000);
    else
        photo.fillRect({0, 0, float(w), float(h) / 2}, 0xFFFF0000);
    return photo;
}

TEST(EndingPhoto, CoverScalingOfPortraitLandscapeAndSquare) {
    struct Case {
        int w, h;
        int outW, outH;
        // Each lies 5 pixels from the line, far enough not to meet colours blended by the scaling.
        eng::Point red, blue;  // just inside each side of the cut line
    };
    // The colour line tells where the photo was cut. A 1000 x 2000 photo scales by 0.48 to 480 x
    // 960 with the line at 480; cutting 80 rows from the top as well as the bottom would move it
    // to 400, and the red point at 475 would turn blue. A square scales by 0.8 and is treated like
    // a landscape photo.
    const std::vector<Case> cases = {
        {1000, 2000, 480, 800, {240, 475}, {240, 485}},  // 480 x 960, bottom 160 rows cut
        {2000, 1000, 800, 480, {475, 240}, {485, 240}},  // 960 x 480, right 160 columns cut
        {1000, 1000, 800, 480, {395, 470}, {405, 470}},  // 800 x 800, top 480 rows kept
    };
    for (const Case& c : cases) {
        eng::BitmapData photo =
            c.w == c.h ? eng::BitmapData(c.w, c.h, false, 0xFF0000FF) : twoTone(c.w, c.h);
        if (c.w == c.h) photo.fillRect({0, 0, float(c.w) / 2, float(c.h)}, 0xFFFF0000);
        eng::BitmapData out = EndingScreen::coverPhoto(photo);
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        EXPECT_EQ(out.width(), c.outW);
        EXPECT_EQ(out.height(), c.outH);
        EXPECT_FALSE(out.transparent());
        EXPECT_EQ(out.getPixel32(int(c.red.x), int(c.red.y)) & 0xFFFFFF, 0xFF0000u);
        EXPECT_EQ(out.getPixel32(int(c.blue.x), int(c.blue.y)) & 0xFFFFFF, 0x0000FFu);
        // Covered to the far corner.
        EXPECT_EQ(out.getPixel32(c.outW - 1, c.outH - 1) & 0xFFFFFF, 0x0000FFu);
    }
}

TEST_F(EndingEnglish, PhotoPickerPutsAPhotoBehindTheDishAndRejectsBadFiles) {
    toEnding(1);
    const fs::path pictures = eng::Runtime::shared().picturesFolder();
    fs::create_directories(pictures);
    ASSERT_TRUE(twoTone(2000, 1000).savePng((pictures / "beach.png").string()));
    ASSERT_TRUE(twoTone(600, 900).savePng((pictures / "tall.png").string()));
    // Starts like a JPEG but holds no image, so it is offered by the picker and fails only when it
    // is decoded.
    std::ofstream(pictures / "broken.jpg") << "\xFF\xD8 not really a photo";
    {
        // A header that claims 20000 x 20000 pixels.
        std::ofstream huge(pictures / "huge.png", std::ios::binary);
        // The file ends right after the width and height, each 0x4E20 = 20000, so it claims a
        // giant picture while holding 24 bytes.
        const unsigned char head[] = {0x89, 'P', 'N',  'G',  '\r', '\n', 0x1A, '\n',
                                      0,    0,   0,    13,   'I',  'H',  'D',  'R',
                                      0,    0,   0x4E, 0x20, 0,    0,    0x4E, 0x20};
        huge.write(reinterpret_cast<const char*>(head), sizeof head);
    }
    std::ofstream(pictures / "notes.txt") << "no picture";

    h.tapOn("loadBgBtn");
    auto& picker = eng::PhotoPicker::shared();
    ASSERT_TRUE(picker.isOpen());
    auto opened = h.traceOf("photoPicker", {{"action", "open"}});
    ASSERT_EQ(opened.size(), 1u);
    // beach, broken, huge and tall: the list goes by the kind of file and does not leave out the
    // damaged ones, which must be handled when chosen.
    EXPECT_EQ(opened[0]["files"].size(), 4u) << "PNG and JPEG only";
    // The scene below takes no touches while the picker is open.
    EXPECT_FALSE(h.app().sceneInputEnabled());
    h.screenshot("photo_picker.png");
    // Tap the first thumbnail (beach.png, by name order) on the classic layer.
    const float u = 1;
    h.tapWindow((15 + 70) * u, (90 + 70) * u);
    EXPECT_FALSE(picker.isOpen());
    EXPECT_TRUE(h.app().sceneInputEnabled());
    ASSERT_TRUE(h.shown("customBg"));
    auto* bg = static_cast<eng::Image*>(h.find("customBg"));
    // The 2000 x 1000 photo was scaled and cut to 800 x 480; a quarter turn then makes it fill the
    // upright 480 x 800 screen.
    EXPECT_FLOAT_EQ(bg->texture()->width(), 800);
    EXPECT_NEAR(bg->rotation, std::numbers::pi / 2, 1e-6) << "landscape turned upright";
    EXPECT_FALSE(h.shown("lumo"));
    h.wait(0.1);
    h.screenshot("ending_photo_bg.png");

    for (const char* bad : {"broken.jpg", "huge.png", "notes.txt"}) {
        h.tapOn("loadBgBtn");
        // choose() takes a path directly, so even the text file that the list leaves out can be
        // tried. The choice itself succeeds; the failure shows in the background staying the same
        // object.
        ASSERT_TRUE(picker.choose(pictures / bad)) << bad;
        EXPECT_EQ(h.find("customBg"), bg) << bad << " leaves the background unchanged";
    }
    h.tapOn("loadBgBtn");
    picker.cancel();
    EXPECT_EQ(h.find("customBg"), bg);
    h.tapOn("loadBgBtn");
    ASSERT_TRUE(picker.choose(pictures / "tall.png"));
    // Looked up again, since a new photo may come as a new object and the earlier pointer is no
    // longer good to read from.
    auto* tall = static_cast<eng::Image*>(h.find("customBg"));
    EXPECT_FLOAT_EQ(tall->texture()->width(), 480);
    EXPECT_FLOAT_EQ(tall->rotation, 0);
    // Enough photos for a second page: a sideways drag turns it, a short one springs back, and a
    // drag that began on a thumbnail is no tap on it.
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(eng::BitmapData(8, 8, false, 0xFF00FF00)
                        .savePng((pictures / ("more" + std::to_string(i) + ".png")).string()));
    h.tapOn("loadBgBtn");
    ASSERT_TRUE(picker.isOpen());
    // The 8 small pictures bring the folder to 12, which no longer fit on one page.
    ASSERT_EQ(picker.pageCount(), 2);
    // Sends the touches to the app in window coordinates, with four equal moves and a frame after
    // each, so the picker sees a finger travelling: 400 to 150 passes 337.5, 275 and 212.5.
    auto drag = [&](float fromX, float toX) {
        const float y = 160;
        h.app().processTouch(1, eng::TouchPhase::Began, fromX, y);
        h.frames(1);
        for (int step = 1; step <= 4; ++step) {
            h.app().processTouch(1, eng::TouchPhase::Moved, fromX + (toX - fromX) * step / 4, y);
            h.frames(1);
        }
        h.app().processTouch(1, eng::TouchPhase::Ended, toX, y);
        h.frames(1);
    };
    // The rows build on each other, as each starts on the page the one before left. A drag of 30
    // springs back, 250 to the left turns to page 1, the same again stops at the last page, and
    // 200 to the right returns to page 0.
    const struct {
        float fromX, toX;
        int page;
    } drags[] = {{85, 55, 0}, {400, 150, 1}, {400, 150, 1}, {100, 300, 0}};
    for (const auto& d : drags) {
        drag(d.fromX, d.toX);
        EXPECT_TRUE(picker.isOpen()) << "a drag from " << d.fromX << " picks nothing";
        EXPECT_EQ(picker.page(), d.page) << "after a drag from " << d.fromX << " to " << d.toX;
    }
    // The scene gets no touches while the picker is open, so it has to close before the replay
    // button can be tapped.
    picker.cancel();
    // Replay removes the photo.
    h.tapOn("replayBtn");
    h.wait(0.1);
    EXPECT_EQ(h.find("customBg"), nullptr);
}

class EndingIos : public Ending {
  protected:
    static GameHarness::Options ios() {
        GameHarness::Options o;
        o.platform = "ios";
        o.locale = "en-US";
        return o;
    }
    EndingIos() : Ending(ios()) {}
};

// On this platform the result of a save comes as an alert with a button, not as a toast, and
// sharing hands the picture to a sheet.
TEST_F(EndingIos, SavesToTheAlbumAndSharesThroughTheSheet) {
    toEnding(0);
    h.clearTrace();
    h.tapOn("photoBtn");
    auto album = h.traceOf("albumSave");
    ASSERT_EQ(album.size(), 1u);
    EXPECT_TRUE(album[0]["ok"].get<bool>());
    auto alert = h.traceOf("alert");
    ASSERT_EQ(alert.size(), 1u);
    EXPECT_EQ(alert[0]["title"], "Save photo");
    EXPECT_EQ(alert[0]["message"], "Photo save success.");
    EXPECT_EQ(alert[0]["buttons"], std::vector<std::string>{"OK"});
    EXPECT_TRUE(h.traceOf("toast").empty());
    // The alert is answered first, so that it is out of the way when the next button is tapped.
    EXPECT_TRUE(eng::NativeAlert::answer(0));
    h.tapOn("mailBtn");
    auto sheet = h.traceOf("shareSheet");
    ASSERT_EQ(sheet.size(), 1u);
    EXPECT_EQ(sheet[0]["service"], "facebook");
    EXPECT_EQ(sheet[0]["message"], "Chef Lumo! ");
    EXPECT_EQ(sheet[0]["width"], 480);
    // The trace was not cleared after the photo button, so the one record is still that save and
    // sharing has added none.
    EXPECT_EQ(h.traceOf("albumSave").size(), 1u) << "sharing saves nothing";
}

// "Tap to eat!" stands over the dish while the table's plates and the cookie stay in sight;
// once the food is eaten the hint points at the cookie, bobbing, until the cookie is cracked.
class EndingInEitherLanguage : public Ending, public ::testing::WithParamInterface<const char*> {
  protected:
    static GameHarness::Options locale(const char* id) {
        GameHarness::Options o;
        o.locale = id;
        return o;
    }
    EndingInEitherLanguage() : Ending(locale(GetParam())) {}
    std::string shot(const std::string& name) { return name + "_" + GetParam() + ".png"; }
};

TEST_P(EndingInEitherLanguage, TheEatTextLeavesThePlatesInSightAndTheLastBitePointsAtTheCookie) {
    for (int kind : {0, 1}) {
        if (kind == 1) h.tapOn("replayBtn");
        toEnding(kind);
        ASSERT_TRUE(h.shown("eatTxt"));
        h.screenshot(shot(kind == 0 ? "ending_open_jajang" : "ending_open_tangsoo"));
        const eng::BitmapData all = h.app().captureFrame();
        h.find("eatTxt")->visible = false;
        const eng::BitmapData noText = h.app().captureFrame();
        std::vector<eng::DisplayObject*> table = {h.find("decoEtc0"), h.find("decoEtc1"),
                                                  h.find("cookie")};
        for (auto* item : table) item->visible = false;
        const eng::BitmapData bare = h.app().captureFrame();
        for (auto* item : table) item->visible = true;
        h.find("eatTxt")->visible = true;
        const std::vector<bool> text = differingPixels(all, noText),
                                items = differingPixels(noText, bare);
        int covered = 0, textPixels = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            covered += text[i] && items[i];
            textPixels += text[i];
        }
        EXPECT_GT(textPixels, 5000) << kind;
        EXPECT_EQ(covered, 0) << kind;

        h.wait(2.2);
        h.clearTrace();
        const eng::Rectangle cookie = *h.bounds("cookie");
        // Bites over the whole food, row by row, until the hint moves.
        int bites = 0;
        for (float y = 200; y < 470 && h.traceOf("cookieHint").empty(); y += 24)
            for (float x = 40; x < 450 && h.traceOf("cookieHint").empty(); x += 28) {
                if (cookie.contains({x, y})) continue;
                h.tap(x, y);
                ++bites;
                if (bites == 5) {
                    EXPECT_FALSE(h.shown("touchArrow")) << "not after a few bites";
                }
            }
        ASSERT_EQ(h.traceOf("cookieHint").size(), 1u) << kind;
        EXPECT_EQ(h.traceOf("haptic", {{"reason", "bite"}}).size(), size_t(bites)) << "each felt";
        EXPECT_GT(bites, 20) << kind;
        ASSERT_TRUE(h.shown("touchArrow"));
        const eng::Rectangle hand = *h.bounds("touchArrow");
        const float tip = hand.bottom();
        EXPECT_GT(hand.x + hand.width / 2, cookie.x) << kind;
        EXPECT_LT(hand.x + hand.width / 2, cookie.right()) << kind;
        EXPECT_GT(tip, cookie.y) << kind;
        EXPECT_LT(tip, cookie.y + cookie.height / 2) << kind;
        // It bobs, and stays.
        float lowest = hand.y, highest = hand.y;
        for (int i = 0; i < 60; ++i) {
            h.frames(1);
            lowest = std::max(lowest, h.bounds("touchArrow")->y);
            highest = std::min(highest, h.bounds("touchArrow")->y);
        }
        EXPECT_GT(lowest - highest, 5) << kind;
        EXPECT_TRUE(h.shown("touchArrow"));
        if (kind == 0) h.screenshot(shot("ending_cookie_hint"));
        h.tap(cookie.x + cookie.width / 2, cookie.y + cookie.height / 2);
        EXPECT_EQ(h.traceOf("toast").size(), 1u);
        EXPECT_EQ(h.traceOf("haptic", {{"reason", "cookie"}}).size(), 1u);
        EXPECT_FALSE(h.shown("touchArrow"));
        h.tap(240, 300);
        EXPECT_FALSE(h.shown("touchArrow")) << "one hint a dish";
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, EndingInEitherLanguage, ::testing::Values("ko-KR", "en-US"),
                         [](const auto& info) { return std::string(info.param).substr(0, 2); });

}  // namespace
