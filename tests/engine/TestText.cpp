#include <gtest/gtest.h>

#include "GLTestContext.h"
#include "engine/display/Stage.h"
#include "engine/text/FontRegistry.h"
#include "engine/text/TextField.h"

using namespace eng;

namespace {

int coloredPixels(const BitmapData& image, uint32_t rgb) {
    int n = 0;
    for (uint32_t p : image.pixels())
        if ((p >> 24) > 128 && (p & 0xFFFFFF) == rgb) ++n;
    return n;
}

TEST(Text, KoreanRasterizesOnceUntilChangedAndAligns) {
    TextField field(200, 40, "안녕하세요 셰프", "GodoB", 20, 0xFF0000, true);
    Rectangle centered = field.textBounds();
    EXPECT_GT(centered.width, 40);  // Hangul glyphs, not empty boxes or nothing
    EXPECT_NEAR(centered.x + centered.width / 2, 100, 1);
    EXPECT_NEAR(centered.y + centered.height / 2, 20, 1);
    field.textBounds();
    field.color = 0x00FF00;  // a tint is no new text
    EXPECT_EQ(field.rasterizations(), 1);

    field.setHAlign(HAlign::Right);
    field.setVAlign(VAlign::Top);
    Rectangle right = field.textBounds();
    EXPECT_NEAR(right.right(), 200, 1);
    EXPECT_FLOAT_EQ(right.y, 0);
    field.setText("");
    EXPECT_TRUE(field.textBounds().isEmpty());
    EXPECT_EQ(field.getBounds(&field), (Rectangle{0, 0, 200, 40}));
}

TEST(Text, RegisteredFontsAndFallback) {
    bool synth = false;
    EXPECT_EQ(FontRegistry::resolve("NeverRegistered", false), FontRegistry::kFallbackRegular);
    EXPECT_EQ(FontRegistry::resolve("NeverRegistered", true), FontRegistry::kFallbackBold);
    FontRegistry::registerFont("TestFace", "/usr/share/fonts/truetype/nanum/NanumGothic.ttf");
    EXPECT_EQ(FontRegistry::resolve("TestFace", true, &synth),
              "/usr/share/fonts/truetype/nanum/NanumGothic.ttf");
    EXPECT_TRUE(synth);  // only a regular face: emboldened
    FontRegistry::registerFont("Broken", "/nonexistent/font.ttf");
    TextField field(100, 30, "abc", "Broken", 16);
    EXPECT_FALSE(field.textBounds().isEmpty());  // an unreadable file falls back too
}

TEST(Text, DrawnInItsColour) {
    GLTestContext gl;
    if (!gl.ok()) GTEST_SKIP() << "no GL context";
    Stage stage(120, 40);
    stage.addChild(std::make_unique<TextField>(120, 40, "한글 ABC", "Verdana", 24, 0x0000FF));
    BitmapData shot = gl.painter().drawToBitmap(stage, 120, 40, 0xFFFFFFFF);
    EXPECT_GT(coloredPixels(shot, 0x0000FF), 50);
}

}  // namespace
