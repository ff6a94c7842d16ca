#include <gtest/gtest.h>

#include "GLTestContext.h"
#include "engine/display/Image.h"
#include "engine/display/Stage.h"
#include "engine/textures/Texture.h"
#include "engine/textures/TextureAtlas.h"
#include "engine/textures/TextureFile.h"

using namespace eng;

namespace {

std::vector<uint8_t> gradient(int w, int h) {
    std::vector<uint8_t> rgba(size_t(w) * h * 4);
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i * 7 % 251);
    return rgba;
}

std::shared_ptr<const std::vector<uint8_t>> pixels(std::vector<uint8_t> bytes) {
    return std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
}

}  // namespace

TEST(TextureFile, RoundTripsAndRejectsWhatIsNotOneWhole) {
    const auto rgba = gradient(5, 3);
    const auto bytes = TextureFile::encode(5, 3, rgba, 3);
    ASSERT_FALSE(bytes.empty());
    ASSERT_TRUE(TextureFile::sizeOf(bytes));
    EXPECT_EQ(TextureFile::sizeOf(bytes)->width, 5);
    EXPECT_EQ(TextureFile::sizeOf(bytes)->height, 3);
    EXPECT_EQ(TextureFile::decode(bytes), rgba);

    auto with = [&](auto change) {
        auto b = bytes;
        change(b);
        return b;
    };
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        bool sizeReadable;
    } bad[] = {
        {"empty", {}, false},
        {"header only", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 12), true},
        {"truncated body", std::vector<uint8_t>(bytes.begin(), bytes.end() - 4), true},
        {"other magic", with([](auto& b) { b[0] = 'P'; }), false},
        {"zero width", with([](auto& b) { b[4] = b[5] = b[6] = b[7] = 0; }), false},
        {"huge height", with([](auto& b) { b[11] = 0x7F; }), false},
        {"header wider than the body", with([](auto& b) { b[4] = 6; }), true},
    };
    for (const auto& c : bad) {
        EXPECT_EQ(TextureFile::sizeOf(c.bytes).has_value(), c.sizeReadable) << c.what;
        EXPECT_FALSE(TextureFile::decode(c.bytes)) << c.what;
    }
    EXPECT_TRUE(TextureFile::encode(2, 2, gradient(2, 1)).empty()) << "pixels of another size";
}

// A picture of several bands streams the rows that a whole decode gives, one band held at a time;
// a band that turns out corrupt ends the rows there, and a whole decode refuses it.
TEST(TextureFile, BandsStreamTheRowsOfAWholeDecode) {
    const int w = 1024, h = 700;  // 256 rows a band: three bands
    const auto rgba = gradient(w, h);
    const auto bytes =
        std::make_shared<const std::vector<uint8_t>>(TextureFile::encode(w, h, rgba, 1));
    ASSERT_EQ(TextureFile::decode(*bytes), rgba);
    auto rows = TextureFile::bands(bytes);
    ASSERT_TRUE(rows);
    std::vector<uint8_t> streamed;
    int bands = 0, n = 0;
    while (const uint8_t* band = rows->next(n)) {
        EXPECT_LE(size_t(n) * w * 4, PixelRows::kBandBytes);
        streamed.insert(streamed.end(), band, band + size_t(n) * w * 4);
        ++bands;
    }
    EXPECT_EQ(bands, 3);
    EXPECT_EQ(streamed, rgba);

    auto corrupt = *bytes;
    corrupt[corrupt.size() - 40] ^= 0x5A;  // inside the last band
    auto broken = TextureFile::bands(std::make_shared<const std::vector<uint8_t>>(corrupt));
    ASSERT_TRUE(broken) << "the frames still add up";
    int given = 0;
    while (broken->next(n)) given += n;
    EXPECT_LT(given, h);
    EXPECT_FALSE(TextureFile::decode(corrupt));
    const std::vector<uint8_t> truncated(bytes->begin(), bytes->end() - 4);
    EXPECT_FALSE(TextureFile::bands(std::make_shared<const std::vector<uint8_t>>(truncated)));
}

// A lazily made texture asks for its pixels at its first upload only, and again under a later
// context, whose names the earlier upload does not own, so it never draws blank there. Pixels
// that cannot be had, or of another size, leave it transparent.
TEST(TextureFile, PixelSourceIsAskedAtUploadAndAgainUnderANewContext) {
    int asked = 0;
    auto red = Texture::fromPixelSource(1, 1, [&] {
        ++asked;
        return PixelRows::of(pixels({255, 0, 0, 255}), 1, 1);
    });
    auto missing = Texture::fromPixelSource(1, 1, [] { return nullptr; });
    // Rows that end early (a band that turns out corrupt) leave the rest transparent.
    struct NoRows : PixelRows {
        const uint8_t* next(int&) override { return nullptr; }
    };
    auto wrongSize = Texture::fromPixelSource(1, 1, [] { return std::make_unique<NoRows>(); });
    EXPECT_FLOAT_EQ(red->width(), 1);
    EXPECT_EQ(asked, 0);
    for (int launch = 1; launch <= 2; ++launch) {
        GLTestContext gl(8, 8);
        if (!gl.ok()) GTEST_SKIP() << "no GL context";
        Stage stage(8, 8);
        stage.setViewport({0, 0, 8, 8});
        const std::shared_ptr<Texture> row[] = {red, missing, wrongSize};
        for (int i = 0; i < 3; ++i) {
            auto* img = stage.addChild(std::make_unique<Image>(row[i]));
            img->setScale(2);
            img->x = 2.f * i;
        }
        gl.renderFrame(stage);
        const BitmapData frame = gl.renderFrame(stage);
        EXPECT_EQ(frame.getPixel32(1, 1) & 0xFFFFFF, 0xFF0000u) << "launch " << launch;
        EXPECT_EQ(frame.getPixel32(3, 1) & 0xFFFFFF, 0u) << "launch " << launch;
        EXPECT_EQ(frame.getPixel32(5, 1) & 0xFFFFFF, 0u) << "launch " << launch;
        EXPECT_EQ(asked, launch);
    }
}

// An upload spread over idle calls ends with the same picture as one made at once: a draw in
// the middle uploads the rest, and a part left under an older context starts over in the new one.
TEST(TextureFile, UploadInPartsDrawsTheWholePicture) {
    // Four rows: red, green, blue, white.
    const std::vector<uint8_t> rows = {255, 0, 0,   255, 0,   255, 0,   255,
                                       0,   0, 255, 255, 255, 255, 255, 255};
    int asked = 0;
    auto tex = Texture::fromPixelSource(1, 4, [&] {
        ++asked;
        return PixelRows::of(pixels(rows), 1, 4);
    });
    {
        GLTestContext gl(8, 8);
        if (!gl.ok()) GTEST_SKIP() << "no GL context";
        EXPECT_TRUE(tex->base()->uploadSome(4));  // left in parts when this context ends
    }
    for (bool drawMidway : {true, false}) {
        GLTestContext gl(8, 8);
        if (!gl.ok()) GTEST_SKIP() << "no GL context";
        EXPECT_TRUE(tex->base()->uploadSome(4)) << "one row of four";
        EXPECT_FALSE(tex->base()->uploaded());
        if (!drawMidway)
            while (tex->base()->uploadSome(4)) {
            }
        Stage stage(8, 8);
        stage.setViewport({0, 0, 8, 8});
        auto* img = stage.addChild(std::make_unique<Image>(tex));
        img->scaleX = 8;  // one pixel a row: texel centres, no blending
        const BitmapData frame = gl.renderFrame(stage);
        SCOPED_TRACE(drawMidway ? "drawn midway" : "uploaded in parts first");
        EXPECT_TRUE(tex->base()->uploaded());
        EXPECT_FALSE(tex->base()->uploadSome(4));
        EXPECT_EQ(frame.getPixel32(4, 0) & 0xFFFFFF, 0xFF0000u);
        EXPECT_EQ(frame.getPixel32(4, 1) & 0xFFFFFF, 0x00FF00u);
        EXPECT_EQ(frame.getPixel32(4, 2) & 0xFFFFFF, 0x0000FFu);
        EXPECT_EQ(frame.getPixel32(4, 3) & 0xFFFFFF, 0xFFFFFFu);
    }
    EXPECT_EQ(asked, 3);  // once a context, the abandoned part's too
}

// A one-off picture (a capture) of a page whose rows stream uploads only the parts it shows on
// the target, the next the parts it shows; a frame's draw makes the page whole; a later context
// gets its pixels again.
TEST(TextureFile, CapturesUploadOnlyWhatTheyShow) {
    // A 64 x 64 page: the top-left quarter red, the bottom-right quarter blue, the rest green.
    const int side = 64;
    std::vector<uint8_t> page(size_t(side) * side * 4);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            uint8_t* p = &page[(size_t(y) * side + x) * 4];
            const bool red = x < 32 && y < 32, blue = x >= 32 && y >= 32;
            p[0] = red ? 255 : 0, p[1] = red || blue ? 0 : 255, p[2] = blue ? 255 : 0, p[3] = 255;
        }
    auto pagePixels = std::make_shared<std::vector<uint8_t>>(page);
    auto tex =
        Texture::fromPixelSource(side, side, [&] { return PixelRows::of(pagePixels, side, side); });
    TextureAtlas atlas(tex, R"(<TextureAtlas>
        <SubTexture name="red" x="4" y="4" width="16" height="16"/>
        <SubTexture name="blue" x="40" y="40" width="16" height="16"/></TextureAtlas>)");
    for (int launch = 1; launch <= 2; ++launch) {
        SCOPED_TRACE(launch);
        GLTestContext gl(16, 16);
        if (!gl.ok()) GTEST_SKIP() << "no GL context";
        Stage stage(16, 16);
        stage.setViewport({0, 0, 16, 16});
        auto* img = stage.addChild(std::make_unique<Image>(atlas.getTexture("red")));
        BitmapData shot = gl.painter().drawToBitmap(stage, 16, 16);
        EXPECT_EQ(shot.getPixel32(8, 8), 0xFFFF0000u);
        EXPECT_EQ(tex->base()->glArea(), (Rectangle{2, 2, 20, 20})) << "the region and a margin";
        EXPECT_FALSE(tex->base()->uploaded());
        // Pixels changed under the part sent (a runtime atlas's new cell): the next capture
        // sends them anew rather than drawing what the part held.
        std::fill_n(pagePixels->begin(), 4 * side * 8, uint8_t(255));  // the top 8 rows white
        EXPECT_FALSE(tex->base()->update(BitmapData(side, side, true, 0), {0, 0, 64, 8}));
        EXPECT_EQ(gl.painter().drawToBitmap(stage, 16, 16).getPixel32(8, 2), 0xFFFFFFFFu);
        std::copy_n(page.begin(), 4 * side * 8, pagePixels->begin());
        tex->base()->update(BitmapData(side, side, true, 0), {0, 0, 64, 8});

        img->setTexture(atlas.getTexture("blue"));
        shot = gl.painter().drawToBitmap(stage, 16, 16);
        EXPECT_EQ(shot.getPixel32(8, 8), 0xFF0000FFu);
        EXPECT_EQ(tex->base()->glArea(), (Rectangle{38, 38, 20, 20})) << "what this one shows";
        // Two parts in one picture, the second half off the target; a third off it is not
        // wanted.
        img->setTexture(atlas.getTexture("red"));
        stage.addChild(std::make_unique<Image>(atlas.getTexture("blue")))->x = 8;
        stage.addChild(std::make_unique<Image>(atlas.getTexture("blue")))->y = 16;
        shot = gl.painter().drawToBitmap(stage, 16, 16);
        EXPECT_EQ(shot.getPixel32(4, 8), 0xFFFF0000u);
        EXPECT_EQ(shot.getPixel32(12, 8), 0xFF0000FFu);
        EXPECT_EQ(tex->base()->glArea(), (Rectangle{2, 2, 56, 56})) << "both parts";

        const BitmapData frame = gl.renderFrame(stage);
        EXPECT_TRUE(tex->base()->uploaded());
        EXPECT_EQ(frame.getPixel32(4, 8) & 0xFFFFFF, 0xFF0000u);
        img->setTexture(atlas.getTexture("blue"));
        EXPECT_EQ(gl.painter().drawToBitmap(stage, 16, 16).getPixel32(4, 8), 0xFF0000FFu);
        EXPECT_EQ(tex->base()->glArea(), (Rectangle{0, 0, 64, 64})) << "whole stays whole";
    }
}

// Captures that come back show the same parts of a page in turn: each finds its part still sent
// (the rows are asked for once a part), while parts that would outgrow the page are let go
// and sent again. Changed pixels are never drawn from a part sent before.
TEST(TextureFile, CapturesThatComeBackFindTheirPartsSent) {
    const int side = 64;
    std::vector<uint8_t> page(size_t(side) * side * 4);
    for (size_t i = 0; i < page.size(); i += 4) {
        const size_t px = i / 4;
        const bool left = px % side < 32;
        page[i] = left ? 255 : 0, page[i + 1] = 0, page[i + 2] = left ? 0 : 255, page[i + 3] = 255;
    }
    auto pagePixels = std::make_shared<std::vector<uint8_t>>(page);
    int asked = 0;
    auto tex = Texture::fromPixelSource(side, side, [&] {
        ++asked;
        return PixelRows::of(pagePixels, side, side);
    });
    TextureAtlas atlas(tex, R"(<TextureAtlas>
        <SubTexture name="red" x="4" y="4" width="8" height="8"/>
        <SubTexture name="blue" x="44" y="40" width="8" height="8"/>
        <SubTexture name="left" x="0" y="0" width="30" height="64"/>
        <SubTexture name="right" x="34" y="0" width="30" height="64"/></TextureAtlas>)");
    GLTestContext gl(8, 8);
    if (!gl.ok()) GTEST_SKIP() << "no GL context";
    Stage stage(8, 8);
    stage.setViewport({0, 0, 8, 8});
    auto* img = stage.addChild(std::make_unique<Image>(atlas.getTexture("red")));
    auto capture = [&](const char* name) {
        img->setTexture(atlas.getTexture(name));  // drawn over the 8 x 8 target
        return gl.painter().drawToBitmap(stage, 8, 8).getPixel32(1, 1);
    };
    const struct {
        const char* name;
        uint32_t colour;
        int asked;  // so far
    } steps[] = {
        {"red", 0xFFFF0000u, 1},
        {"blue", 0xFF0000FFu, 2},
        {"red", 0xFFFF0000u, 2},
        {"blue", 0xFF0000FFu, 2},
        {"right", 0xFF0000FFu, 3},
        {"left", 0xFFFF0000u, 4},  // four parts would hold more than the page: the two small go
        {"right", 0xFF0000FFu, 4},
        {"red", 0xFFFF0000u, 5},
        {"left", 0xFFFF0000u, 6},
    };
    for (const auto& s : steps) {
        EXPECT_EQ(capture(s.name), s.colour) << s.name;
        EXPECT_EQ(asked, s.asked) << s.name;
    }
    EXPECT_EQ(tex->base()->glArea(), (Rectangle{0, 0, 32, 64})) << "the part and a margin";

    // The page's pixels change: parts set aside are sent anew.
    std::fill(pagePixels->begin(), pagePixels->end(), uint8_t(255));
    tex->base()->update(BitmapData(side, side, true, 0), {0, 0, 64, 64});
    EXPECT_EQ(capture("blue"), 0xFFFFFFFFu);
    EXPECT_EQ(capture("red"), 0xFFFFFFFFu);
}

// Bands wholly above the part a capture shows are passed without decoding: one that is corrupt
// there does not blank the part below it.
TEST(TextureFile, ACaptureBelowACorruptBandStillShowsItsRows) {
    const int w = 1024, h = 600;  // 256 rows a band: three bands
    std::vector<uint8_t> rgba(size_t(w) * h * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) rgba[i + 1] = rgba[i + 3] = 255;  // green
    auto bytes = TextureFile::encode(w, h, rgba, 1);
    bytes[40] ^= 0x5A;  // inside the first band
    auto shared = std::make_shared<const std::vector<uint8_t>>(bytes);
    {
        auto rows = TextureFile::bands(shared);
        ASSERT_TRUE(rows);
        EXPECT_EQ(rows->skipTo(530), 512);
        int n = 0;
        ASSERT_TRUE(rows->next(n));
        EXPECT_EQ(n, h - 512);
        EXPECT_FALSE(rows->next(n));
    }
    auto tex = Texture::fromPixelSource(w, h, [&] { return TextureFile::bands(shared); });
    TextureAtlas atlas(tex, R"(<TextureAtlas>
        <SubTexture name="low" x="100" y="530" width="8" height="8"/></TextureAtlas>)");
    GLTestContext gl(8, 8);
    if (!gl.ok()) GTEST_SKIP() << "no GL context";
    Stage stage(8, 8);
    stage.setViewport({0, 0, 8, 8});
    stage.addChild(std::make_unique<Image>(atlas.getTexture("low")));
    EXPECT_EQ(gl.painter().drawToBitmap(stage, 8, 8).getPixel32(4, 4), 0xFF00FF00u);
}
