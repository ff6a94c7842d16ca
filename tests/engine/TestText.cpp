/*
 * Checks text from font lookup through layout to drawn pixels. FontRegistry chooses a font file
 * for a family name and falls back when it has none, TextRasterizer breaks lines and shrinks text
 * into its box, and TextField keeps the result until its text or layout changes. Most checks
 * measure bounds and images directly; only the last test asks for a GL context, and it is skipped
 * where there is none.
 */
#include <gtest/gtest.h>

#include "GLTestContext.h"
#include "engine/display/Stage.h"
#include "engine/text/FontRegistry.h"
#include "engine/text/TextField.h"
#include "engine/text/TextRasterizer.h"

using namespace eng;

namespace {

// The top byte of a pixel is its alpha. Only pixels more than half opaque with exactly this colour
// count, so blended glyph edges drop out and callers should ask for a minimum, not an exact
// number.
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
    // Neither asking again nor the tint may raise the count above 1.
    field.textBounds();
    field.color = 0x00FF00;  // a tint is no new text
    EXPECT_EQ(field.rasterizations(), 1);

    field.setHAlign(HAlign::Right);
    field.setVAlign(VAlign::Top);
    Rectangle right = field.textBounds();
    EXPECT_NEAR(right.right(), 200, 1);
    EXPECT_FLOAT_EQ(right.y, 0);
    // Without text the text bounds are empty, but the field keeps its own 200 by 40 box.
    field.setText("");
    EXPECT_TRUE(field.textBounds().isEmpty());
    EXPECT_EQ(field.getBounds(&field), (Rectangle{0, 0, 200, 40}));
}

TEST(Text, RegisteredFontsAndFallback) {
    // Set by resolve() when bold is wanted but the family has only a regular file.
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

// Lines break between words only, in both scripts; a word wider than the box, or lines taller than
// it, make the text smaller until it fits instead of splitting the word or running past the box.
TEST(Text, BreaksBetweenWordsAndShrinksToStayInItsBox) {
    bool synth = false;
    TTF_Font* font = FontRegistry::open("GodoB", 20, true, &synth);
    ASSERT_TRUE(font);
    using Lines = std::vector<std::string>;
    // A width of 10 is too small for any of the words, so each gets its own line and stays whole.
    // The space at a break disappears.
    EXPECT_EQ(TextRasterizer::wrapLines(font, "Bowl of noodles", 10),
              (Lines{"Bowl", "of", "noodles"}));
    EXPECT_EQ(TextRasterizer::wrapLines(font, "그릇 접시\n짜장면", 10),
              (Lines{"그릇", "접시", "짜장면"}));
    // Line breaks in the text are kept, even where they make an empty line.
    EXPECT_EQ(TextRasterizer::wrapLines(font, "a b\n\nc", 400), (Lines{"a b", "", "c"}));

    struct Case {
        const char* text;
        int width, height;
    };
    auto& raster = TextRasterizer::shared();
    for (const Case& c : {Case{"Bowl", 40, 30}, Case{"그릇", 24, 30}, Case{"Plate", 60, 64},
                          Case{"A bowl of black-bean noodles for you", 120, 48},
                          Case{"오늘의 운세: 맛있는 요리가 기다리고 있어요", 120, 48}}) {
        int widest = 0;
        BitmapData image =
            raster.render({c.text, "GodoB", 22, true, c.width, HAlign::Center, c.height}, &widest);
        // widest is the text's own longest line, while the image is as wide as the box. A result
        // above 0 rules out passing by drawing nothing.
        EXPECT_GT(widest, 0) << c.text;
        EXPECT_LE(widest, c.width) << c.text;
        EXPECT_EQ(image.width(), c.width) << c.text;
        EXPECT_LE(image.height(), c.height) << c.text;
    }
    // Text that fits keeps its size.
    int inBox = 0, free = 0;
    // The second call gives no box to fit into, so equal widths show that the 200 by 40 box caused
    // no shrinking.
    raster.render({"Bowl", "GodoB", 22, true, 200, HAlign::Center, 40}, &inBox);
    raster.render({"Bowl", "GodoB", 22, true}, &free);
    EXPECT_EQ(inBox, free);
}

TEST(Text, DrawnInItsColour) {
    GLTestContext gl;
    if (!gl.ok()) GTEST_SKIP() << "no GL context";
    Stage stage(120, 40);
    stage.addChild(std::make_unique<TextField>(120, 40, "한글 ABC", "Verdana", 24, 0x0000FF));
    // The background is white, so blue pixels can only come from the text.
    BitmapData shot = gl.painter().drawToBitmap(stage, 120, 40, 0xFFFFFFFF);
    EXPECT_GT(coloredPixels(shot, 0x0000FF), 50);
}

}  // namespace
