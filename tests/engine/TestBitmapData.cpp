#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/textures/BitmapData.h"
#include "engine/textures/PngWriter.h"

using eng::BitmapData;
using eng::Channel;

namespace {

// A baseline JPEG's start-of-frame marker.
constexpr std::array<uint8_t, 2> kSof0 = {0xFF, 0xC0};

struct BlendCase {
    uint32_t src, dst, expected;
};

// Channels may differ by one step of rounding.
void expectNear(uint32_t actual, uint32_t expected) {
    for (int shift = 0; shift < 32; shift += 8) {
        int a = (actual >> shift) & 0xFF, e = (expected >> shift) & 0xFF;
        EXPECT_LE(std::abs(a - e), 1)
            << std::hex << "actual 0x" << actual << " expected 0x" << expected;
    }
}

}  // namespace

TEST(BitmapData, CopyPixelsMergeAlphaBlendsSourceOverDestination) {
    const BlendCase cases[] = {
        {0xFFFF0000, 0xFF0000FF, 0xFFFF0000},  // opaque source replaces
        {0x00FF0000, 0xFF0000FF, 0xFF0000FF},  // clear source leaves the destination
        {0x80FF0000, 0xFF0000FF, 0xFF80007F},  // half red over opaque blue
        {0x80FF0000, 0x00000000, 0x80FF0000},  // over nothing keeps straight colour
        {0x80FFFFFF, 0x80000000, 0xC0AAAAAA},  // two halves: alpha 0.75, colour weighted 2:1
    };
    for (const auto& c : cases) {
        BitmapData src(1, 1, true, c.src), dst(1, 1, true, c.dst);
        dst.copyPixels(src, {0, 0, 1, 1}, {0, 0}, true);
        expectNear(dst.getPixel32(0, 0), c.expected);
        BitmapData plain(1, 1, true, c.dst);
        plain.copyPixels(src, {0, 0, 1, 1}, {0, 0}, false);
        EXPECT_EQ(plain.getPixel32(0, 0), c.src) << "without merge the source is copied as is";
    }
}

TEST(BitmapData, CopyPixelsClipsAtBothImagesAndHandlesOverlap) {
    BitmapData src(2, 2, true, 0xFF00FF00);
    BitmapData dst(3, 3, true, 0);
    // Source rect sticks out left/top: only the part inside lands, shifted with it.
    dst.copyPixels(src, {-1, -1, 3, 3}, {0, 0});
    EXPECT_EQ(dst.getPixel32(0, 0), 0u);
    EXPECT_EQ(dst.getPixel32(1, 1), 0xFF00FF00u);
    EXPECT_EQ(dst.getPixel32(2, 2), 0xFF00FF00u);
    // Destination partly outside: no write past the edge (ASan would catch it).
    dst.copyPixels(src, {0, 0, 2, 2}, {2, -1});
    EXPECT_EQ(dst.getPixel32(2, 0), 0xFF00FF00u);

    BitmapData row(4, 1, true, 0);
    for (int x = 0; x < 4; ++x) row.setPixel32(x, 0, 0xFF000000u | x);
    row.copyPixels(row, {0, 0, 3, 1}, {1, 0});
    EXPECT_EQ(row.getPixel32(1, 0), 0xFF000000u);
    EXPECT_EQ(row.getPixel32(2, 0), 0xFF000001u);
    EXPECT_EQ(row.getPixel32(3, 0), 0xFF000002u);
}

TEST(BitmapData, OpaqueImageKeepsFullAlpha) {
    BitmapData opaque(2, 1, false, 0x00123456);
    EXPECT_EQ(opaque.getPixel32(0, 0), 0xFF123456u);
    opaque.setPixel32(1, 0, 0x00ABCDEF);
    EXPECT_EQ(opaque.getPixel32(1, 0), 0xFFABCDEFu);
    EXPECT_EQ(opaque.getPixel32(5, 0), 0u);
    uint64_t before = opaque.version();
    opaque.fillRect({0, 0, 1, 1}, 0x10000000);
    EXPECT_EQ(opaque.getPixel32(0, 0), 0xFF000000u);
    EXPECT_GT(opaque.version(), before);
}

TEST(BitmapData, CopyChannelMovesOneChannelOnly) {
    BitmapData src(1, 1, true, 0x40112233);
    BitmapData dst(1, 1, true, 0xFFAABBCC);
    dst.copyChannel(src, {0, 0, 1, 1}, {0, 0}, Channel::Red, Channel::Alpha);
    EXPECT_EQ(dst.getPixel32(0, 0), 0x11AABBCCu);
    dst.copyChannel(src, {0, 0, 1, 1}, {0, 0}, Channel::Alpha, Channel::Blue);
    EXPECT_EQ(dst.getPixel32(0, 0), 0x11AABB40u);
    dst.copyChannel(src, {0, 0, 1, 1}, {0, 0}, Channel::Blue, Channel::Green);
    EXPECT_EQ(dst.getPixel32(0, 0), 0x11AA3340u);
}

TEST(BitmapData, DrawScaledClampsEdgesAndStaysInsideRect) {
    // 2x1 red|blue scaled to 8x2 at (1,1): edges keep the pure border colours, the middle mixes.
    BitmapData src(2, 1, true, 0);
    src.setPixel32(0, 0, 0xFFFF0000);
    src.setPixel32(1, 0, 0xFF0000FF);
    BitmapData dst(10, 4, true, 0);
    dst.drawScaled(src, {1, 1, 8, 2}, true);
    EXPECT_EQ(dst.getPixel32(1, 1), 0xFFFF0000u);
    EXPECT_EQ(dst.getPixel32(8, 2), 0xFF0000FFu);
    uint32_t mid = dst.getPixel32(4, 1);
    EXPECT_GT((mid >> 16) & 0xFF, 0u);
    EXPECT_GT(mid & 0xFF, 0u);
    for (int x = 0; x < 10; ++x) {
        EXPECT_EQ(dst.getPixel32(x, 0), 0u);
        EXPECT_EQ(dst.getPixel32(x, 3), 0u);
    }
    EXPECT_EQ(dst.getPixel32(0, 1), 0u);
    EXPECT_EQ(dst.getPixel32(9, 1), 0u);

    // Without smoothing there are only the two source colours.
    BitmapData hard(8, 1, true, 0);
    hard.drawScaled(src, {0, 0, 8, 1}, false);
    for (int x = 0; x < 8; ++x) EXPECT_EQ(hard.getPixel32(x, 0), x < 4 ? 0xFFFF0000u : 0xFF0000FFu);

    // A transparent neighbour does not darken the colour it is mixed with.
    BitmapData fringe(2, 1, true, 0);
    fringe.setPixel32(0, 0, 0xFFFFFFFF);
    BitmapData out(4, 1, true, 0);
    out.drawScaled(fringe, {0, 0, 4, 1}, true);
    EXPECT_EQ(out.getPixel32(1, 0) & 0xFFFFFF, 0xFFFFFFu);
}

// One sample of drawScaled as it was worked out pixel by pixel, before its tables and
// shortcuts: they must not move a single rounding.
uint32_t plainSample(const BitmapData& src, const eng::Rectangle& r, int x, int y, bool smooth) {
    const float toX = src.width() / r.width, toY = src.height() / r.height;
    auto texel = [&](int tx, int ty) {
        const uint32_t p = src.pixels()[std::clamp(ty, 0, src.height() - 1) * src.width() +
                                        std::clamp(tx, 0, src.width() - 1)];
        return src.transparent() ? p : p | 0xFF000000u;
    };
    const float v = (y + 0.5f - r.y) * toY - 0.5f, u = (x + 0.5f - r.x) * toX - 0.5f;
    if (!smooth)
        return texel(static_cast<int>(std::floor(u + 0.5f)),
                     static_cast<int>(std::floor(v + 0.5f)));
    const int x0 = static_cast<int>(std::floor(u)), y0 = static_cast<int>(std::floor(v));
    const float fx = u - x0, fy = v - y0;
    const uint32_t q[4] = {texel(x0, y0), texel(x0 + 1, y0), texel(x0, y0 + 1),
                           texel(x0 + 1, y0 + 1)};
    const float w[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
    float a = 0, c[3] = {0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        const float qa = (q[i] >> 24) * w[i];
        a += qa;
        for (int k = 0; k < 3; ++k) c[k] += ((q[i] >> (16 - 8 * k)) & 0xFF) * qa;
    }
    if (a <= 0) return 0;
    uint32_t out = static_cast<uint32_t>(std::lround(std::clamp(a, 0.0f, 255.0f))) << 24;
    for (int k = 0; k < 3; ++k)
        out |= static_cast<uint32_t>(std::lround(std::clamp(c[k] / a, 0.0f, 255.0f)))
               << (16 - 8 * k);
    return out;
}

TEST(BitmapData, DrawScaledGivesThePixelByPixelResultsAtAnyScaleAndPlace) {
    std::mt19937 random(22);
    auto any = [&](uint32_t n) { return static_cast<uint32_t>(random() % n); };
    // Clear areas, solid blocks and noise with every alpha (colour under alpha 0 too), as
    // strokes and photos have them.
    auto source = [&](int w, int h, bool transparent) {
        BitmapData b(w, h, transparent, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint32_t noise = static_cast<uint32_t>(random());
                const uint32_t kind = (x / 4 + y / 3) % 3;
                b.pixels()[y * w + x] = kind == 0 ? 0 : kind == 1 ? 0xFF3366CCu : noise;
            }
        return b;
    };
    // Whole and fractional places, scales up and down, one axis scaled alone.
    const std::vector<eng::Rectangle> places = {{0, 0, 17, 11},
                                                {3, 2, 17, 11},
                                                {0.5f, -1.25f, 17, 11},
                                                {-4, -3, 45.9f, 29.7f},
                                                {1.3f, 0.6f, 6.29f, 4.07f},
                                                {-30, -20, 300, 200},
                                                {2, 1, 8.5f, 5.5f},
                                                {1, 0, 34, 11},
                                                {0, 2, 17, 22}};
    for (bool transparent : {true, false})
        for (const eng::Rectangle& place : places)
            for (bool smooth : {true, false})
                for (uint32_t under : {0u, 0xFF804020u, 0x80FFFFFFu}) {
                    const BitmapData src = source(17, 11, transparent);
                    BitmapData got(40, 30, true, under);
                    for (uint32_t& p : got.pixels())
                        if (under == 0x80FFFFFFu) p = any(2) ? p : 0;
                    BitmapData want = got;
                    got.drawScaled(src, place, smooth);
                    const int x0 = std::max(0, static_cast<int>(std::lround(place.x)));
                    const int y0 = std::max(0, static_cast<int>(std::lround(place.y)));
                    const int x1 = std::min(40, static_cast<int>(std::lround(place.right())));
                    const int y1 = std::min(30, static_cast<int>(std::lround(place.bottom())));
                    for (int y = y0; y < y1; ++y)
                        for (int x = x0; x < x1; ++x) {
                            // Blended over as a block copy blends, which drawScaled shares.
                            const BitmapData one(1, 1, true, plainSample(src, place, x, y, smooth));
                            want.copyPixels(one, {0, 0, 1, 1},
                                            {static_cast<float>(x), static_cast<float>(y)}, true);
                        }
                    ASSERT_EQ(got.pixels(), want.pixels())
                        << place.x << "," << place.y << " " << place.width << "x" << place.height
                        << " smooth " << smooth << " under " << std::hex << under;
                }
}

TEST(BitmapData, PremultipliedRgbaRoundsEveryColourAndAlpha) {
    // Every colour value under every alpha, once in a transparent and once in an opaque image.
    BitmapData all(256, 256, true, 0);
    for (uint32_t a = 0; a < 256; ++a)
        for (uint32_t c = 0; c < 256; ++c)
            all.pixels()[a * 256 + c] = a << 24 | c << 16 | (255 - c) << 8 | (c ^ 0x5A);
    BitmapData opaque(256, 256, false, 0);
    opaque.pixels() = all.pixels();
    for (const BitmapData* image : {&all, &opaque}) {
        const std::vector<uint8_t> rgba = image->premultipliedRgba();
        ASSERT_EQ(rgba.size(), 256u * 256u * 4u);
        for (uint32_t i = 0; i < 256u * 256u; ++i) {
            const uint32_t p = image->pixels()[i];
            const uint32_t a = image->transparent() ? p >> 24 : 255;
            const uint8_t want[4] = {uint8_t((((p >> 16) & 0xFF) * a + 127) / 255),
                                     uint8_t((((p >> 8) & 0xFF) * a + 127) / 255),
                                     uint8_t(((p & 0xFF) * a + 127) / 255), uint8_t(a)};
            ASSERT_TRUE(std::equal(want, want + 4, &rgba[i * 4])) << std::hex << p;
        }
    }
    // A part: its rows only, clipped to the image.
    const std::vector<uint8_t> part = all.premultipliedRgba({250, 3, 10, 2});
    ASSERT_EQ(part.size(), 6u * 2u * 4u);
    const std::vector<uint8_t> whole = all.premultipliedRgba();
    EXPECT_TRUE(std::equal(part.begin(), part.begin() + 24, &whole[(3 * 256 + 250) * 4]));
    EXPECT_TRUE(std::equal(part.begin() + 24, part.end(), &whole[(4 * 256 + 250) * 4]));
}

TEST(BitmapData, PngRoundTripKeepsPixels) {
    BitmapData image(3, 2, true, 0);
    image.setPixel32(0, 0, 0xFFFF0000);
    image.setPixel32(2, 1, 0x8000FF00);
    auto bytes = image.encodePng();
    ASSERT_FALSE(bytes.empty());
    auto back = BitmapData::decode(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), 3);
    EXPECT_EQ(back->height(), 2);
    EXPECT_EQ(back->pixels(), image.pixels());
    EXPECT_FALSE(BitmapData::decode({1, 2, 3}));
    EXPECT_FALSE(BitmapData::load("/nonexistent/none.png"));
    EXPECT_TRUE(BitmapData().encodePng().empty());

    // Every level gives back the same pixels: rows of wrapping differences; runs longer than
    // one match, within a row and down from the row above, ending at a row's end; a single
    // column; a row too wide for the one above to be in the coder's reach.
    BitmapData busy(37, 5, true, 0);
    uint32_t v = 12345;
    for (auto& p : busy.pixels()) p = v = v * 1664525u + 1013904223u;
    BitmapData runs(300, 6, true, 0xFF9080F0);
    for (int x = 0; x < 300; x += 7) runs.setPixel32(x, 1, 0x01020304u * (x % 5 + 1));
    runs.copyPixels(runs, {0, 1, 300, 1}, {0, 2}, false);
    runs.copyPixels(busy, {0, 0, 37, 5}, {263, 3}, false);
    BitmapData column(1, 40, true, 0xFFFFFFFF);
    column.setPixel32(0, 20, 0x00000000);
    BitmapData wide(8200, 3, true, 0x80C0FFEE);
    wide.setPixel32(8199, 1, 0xFF000000);
    const struct {
        const char* what;
        const BitmapData& bitmap;
    } cases[] = {{"busy", busy}, {"runs", runs}, {"column", column}, {"wide", wide}};
    for (const auto& c : cases)
        for (int level : {eng::PngWriter::kFastest, 1, 6, 9}) {
            auto decoded = BitmapData::decode(eng::PngWriter::encode(c.bitmap, level));
            ASSERT_TRUE(decoded) << c.what << " " << level;
            EXPECT_EQ(decoded->pixels(), c.bitmap.pixels()) << c.what << " " << level;
        }
    EXPECT_LT(eng::PngWriter::encode(runs, eng::PngWriter::kFastest).size(), 300u * 6 * 4 / 4)
        << "runs are matches";
}

// What changed since a version: the drawn areas while nobody looked, a new area once somebody
// did, everything for a version it cannot account for.
TEST(BitmapData, ChangedSinceAVersion) {
    BitmapData image(20, 10, true, 0);
    const eng::Rectangle whole{0, 0, 20, 10};
    const uint64_t fresh = image.version();
    EXPECT_TRUE(image.changedSince(fresh).isEmpty());
    image.fillRect({2, 2, 3, 3}, 0xFFFFFFFF);
    image.setPixel32(9, 1, 0xFF000000);
    const uint64_t drawn = image.version();
    EXPECT_EQ(image.changedSince(fresh), (eng::Rectangle{2, 1, 8, 4}));
    image.copyPixels(BitmapData(4, 4, true, 0xFF00FF00), {0, 0, 4, 4}, {18, 8}, true);
    EXPECT_EQ(image.changedSince(drawn), (eng::Rectangle{18, 8, 2, 2}));
    EXPECT_EQ(image.changedSince(fresh), whole) << "the area started anew at the version asked";
    image.touch();
    EXPECT_EQ(image.changedSince(drawn), whole);
    EXPECT_TRUE(image.changedSince(image.version()).isEmpty());
}

TEST(BitmapData, JpegDecodesOnlyWithinTheSizeCapsItsHeaderClaims) {
    const char* source = std::getenv("LUMO_SOURCE_DIR");
    std::ifstream in(std::string(source ? source : ".") + "/fuzz/corpus/Image/small.jpg",
                     std::ios::binary);
    const std::vector<uint8_t> jpeg((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    ASSERT_FALSE(jpeg.empty());
    auto decoded = BitmapData::decode(jpeg);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width(), 12);
    EXPECT_EQ(decoded->height(), 8);
    EXPECT_GT((decoded->getPixel32(1, 4) >> 16) & 0xFF, 200u);  // red left half
    EXPECT_GT(decoded->getPixel32(10, 4) & 0xFF, 200u);         // blue right half

    // The frame header (height, then width) rewritten; a tall but thin claim would otherwise
    // decode, its missing rows filled in, and a wide square one would take gigabytes.
    const auto frame = std::search(jpeg.begin(), jpeg.end(), kSof0.begin(), kSof0.end());
    ASSERT_NE(frame, jpeg.end());
    struct Case {
        uint16_t width, height;
    };
    for (const Case c : {Case{12, 0x7000}, Case{0x7000, 8}, Case{0xFFFF, 0xFFFF}}) {
        std::vector<uint8_t> forged = jpeg;
        const size_t at = static_cast<size_t>(frame - jpeg.begin()) + 5;
        forged[at] = c.height >> 8;
        forged[at + 1] = c.height & 0xFF;
        forged[at + 2] = c.width >> 8;
        forged[at + 3] = c.width & 0xFF;
        EXPECT_FALSE(BitmapData::decode(forged)) << c.width << "x" << c.height;
    }
}
