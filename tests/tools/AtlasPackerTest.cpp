/*
 * Checks the atlas packer from SVG sources through to the files and region list the engine reads.
 * Most tests share a fixture that writes small SVGs into a scratch folder, loads them as sprites,
 * packs them on one page and examines the page, its XML or the thrown error. Where the engine
 * consumes the output, its own bitmap, texture and atlas classes read it back, so both sides of
 * the format are held together. The rectangle packer is also tested alone, on sizes from a
 * formula, with no files involved.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/textures/BitmapData.h"
#include "engine/textures/Texture.h"
#include "engine/textures/TextureAtlas.h"
#include "engine/textures/TextureFile.h"
#include "tools/atlas-packer/AtlasPacker.h"
#include "tools/atlas-packer/RectPacker.h"
#include "tools/atlas-packer/SpriteLoader.h"

namespace fs = std::filesystem;
using namespace atlaspack;

namespace {

// Width and height are given without a viewBox, so one SVG unit is one pixel and the tests can
// predict exact pixel positions.
std::string svg(int width, int height, const std::string& body) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) +
           "\" height=\"" + std::to_string(height) + "\">" + body + "</svg>";
}

// Gives an empty string when the file cannot be opened, so a caller that compares two files must
// also check that one is not empty.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A scratch folder of SVG sources, removed after the test; keyed by process too, as two suites
// may run at once on one machine.
class AtlasPackerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        _dir = fs::temp_directory_path() /
               ("atlaspack-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears anything left under the same name by a run that ended before TearDown; a folder
        // that does not exist is not an error here.
        fs::remove_all(_dir);
        fs::create_directories(_dir / "src");
    }
    void TearDown() override { fs::remove_all(_dir); }

    void addSource(const std::string& fileName, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // loader reads it.
        std::ofstream(_dir / "src" / fileName, std::ios::binary) << text;
    }
    std::string src() const { return (_dir / "src").string(); }

    // Loads the source folder afresh on each call, so it sees every file added so far. Padding and
    // page size keep their defaults, 2 and 2048, and the pixel positions checked below rely on
    // that padding.
    PackedAtlas packSources(bool trim, int threads = 4) {
        AtlasPacker::Options options;
        options.trim = trim;
        return AtlasPacker(options).pack("t", SpriteLoader(threads).load({src()}));
    }

    // A mixed set: odd sizes, a transparent border, Korean text and a frame template.
    void addMixedSources() {
        addSource("onion0000.svg",
                  svg(37, 51, "<ellipse cx='18' cy='30' rx='15' ry='18' fill='#F7A8B8'/>"));
        addSource("knife0000.svg", svg(120, 24,
                                       "<rect x='4' y='6' width='110' height='12' "
                                       "fill='#D5DCE3' stroke='#5B3A29' stroke-width='3'/>"));
        addSource("title0000.svg", svg(200, 60,
                                       "<text x='10' y='40' font-family='NanumGothic' "
                                       "font-size='28' fill='#E8553D'>셰프 루모</text>"));
        // Three frames put t at 0, 0.5 and 1, so the radius grows 4, 9, 14 and each frame trims to
        // a different size.
        addSource("burner.tmpl.svg",
                  "<svg xmlns='http://www.w3.org/2000/svg' width='30' height='30' frames='3'>"
                  "<circle cx='15' cy='15' r='{{lerp 4 14}}' fill='#D9902F'/></svg>");
        // Must be skipped by the loader: the sorted name list expected further down has no entry
        // for it.
        addSource("README.md", "not art");
    }

    fs::path _dir;
};

TEST_F(AtlasPackerTest, PackingIsDeterministicAcrossRunsAndThreadCounts) {
    addMixedSources();
    // One thread against four: sprites may finish in a different order, and neither the page nor
    // the XML may show it. The output folders are not made here, so write has to create them.
    AtlasPacker::write(packSources(true, 1), "t", (_dir / "a").string());
    AtlasPacker::write(packSources(true, 4), "t", (_dir / "b").string());
    for (const char* file : {"t.png", "t.xml"}) {
        const std::string first = readFile(_dir / "a" / file);
        // Without this, two missing files would both read as empty and compare equal.
        EXPECT_FALSE(first.empty()) << file;
        EXPECT_EQ(first, readFile(_dir / "b" / file)) << file;
    }
}

TEST_F(AtlasPackerTest, TrimKeepsTheUntrimmedFrame) {
    // Pixel-aligned opaque block at (10, 5), 20 x 10 on a 50 x 40 canvas.
    addSource("block0000.svg",
              svg(50, 40, "<rect x='10' y='5' width='20' height='10' fill='red'/>"));
    // Nothing is drawn, so the bounds fall back to 1 x 1 at the origin. The region still takes a
    // pixel on the page while its frame keeps the drawn 16 x 12.
    addSource("empty0000.svg", svg(16, 12, ""));
    addSource("full0000.svg", svg(8, 8, "<rect width='8' height='8' fill='red'/>"));

    struct Case {
        bool trim;
        std::string name;
        int width, height;
        // Offsets are the negated trim: a block starting at (10, 5) gives frame (-10, -5), and the
        // frame size is that of the whole canvas.
        std::optional<PixelRect> frame;
    };
    const Case cases[] = {
        {true, "block0000", 20, 10, PixelRect{-10, -5, 50, 40}},
        {true, "empty0000", 1, 1, PixelRect{0, 0, 16, 12}},
        {true, "full0000", 8, 8, std::nullopt},  // nothing to trim: no frame attributes
        {false, "block0000", 50, 40, std::nullopt},
    };
    for (const Case& c : cases) {
        const PackedAtlas atlas = packSources(c.trim);
        const auto region = std::find_if(atlas.regions.begin(), atlas.regions.end(),
                                         [&](const AtlasRegion& r) { return r.name == c.name; });
        // Fatal on purpose, as the checks below dereference the iterator.
        ASSERT_NE(region, atlas.regions.end()) << c.name;
        SCOPED_TRACE(c.name + (c.trim ? " trimmed" : " untrimmed"));
        EXPECT_EQ(region->rect.width, c.width);
        EXPECT_EQ(region->rect.height, c.height);
        // Compares optionals, so an expected nullopt fails if any frame is present, even one that
        // would change nothing.
        EXPECT_EQ(region->frame, c.frame);
    }

    // The XML carries the frame attributes of the trimmed block.
    const std::string xml = AtlasPacker::regionXml(packSources(true), "t.png");
    // Matches one unbroken run of text, so the order and spacing of the attributes count as well
    // as their values.
    EXPECT_NE(xml.find("width=\"20\" height=\"10\" frameX=\"-10\" frameY=\"-5\" frameWidth=\"50\" "
                       "frameHeight=\"40\""),
              std::string::npos)
        << xml;
}

TEST_F(AtlasPackerTest, PageIsStraightAlphaWithTransparentPadding) {
    addSource("half0000.svg", svg(10, 10,
                                  "<rect width='10' height='10' fill='#FF0000' "
                                  "fill-opacity='0.5'/>"));
    AtlasPacker::write(packSources(false), "t", (_dir / "out").string());
    const auto page = eng::BitmapData::load((_dir / "out" / "t.png").string());
    ASSERT_TRUE(page);
    // The region covers 2 to 11 on both axes, so (7, 7) is its pixel (5, 5), well away from the
    // edges.
    const uint32_t inside = page->getPixel32(2 + 5, 2 + 5);  // first region sits at the padding
    // Half of 255 is 127.5; the tolerance allows for rounding either way.
    EXPECT_NEAR(int(inside >> 24), 128, 2);
    // The surface holds red premultiplied, about 128 at this alpha, so writing the PNG has to
    // divide it back up to 255.
    EXPECT_EQ((inside >> 16) & 0xFF, 0xFFu) << "colour must not be premultiplied";
    EXPECT_EQ(page->getPixel32(1, 1) >> 24, 0u);
    // Column 12 is the first one right of the region, so this checks the far side of the padding,
    // as (1, 1) checks the near corner.
    EXPECT_EQ(page->getPixel32(12, 5) >> 24, 0u);
}

// The texture file holds exactly what the game makes of the PNG it would load instead, soft
// edges and half-transparent fills included, so a page in either form draws the same.
TEST_F(AtlasPackerTest, TexturePageIsThePngPremultipliedAsTheGameLoadsIt) {
    addMixedSources();
    addSource("soft0000.svg", svg(40, 40,
                                  "<circle cx='20' cy='20' r='15' fill='#3A7BD5' "
                                  "fill-opacity='0.37' stroke='#F2C14E' stroke-width='3.3'/>"));
    // Packed once and written twice, so any difference between the two pages comes from the
    // writers alone.
    const PackedAtlas atlas = packSources(true);
    AtlasPacker::write(atlas, "t", (_dir / "png").string());
    AtlasPacker::write(atlas, "t", (_dir / "tex").string(), AtlasPacker::PageFormat::Texture);
    const auto png = eng::BitmapData::load((_dir / "png" / "t.png").string());
    ASSERT_TRUE(png);
    const std::string file = readFile(_dir / "tex" / "t.ltx");
    const auto decoded = eng::TextureFile::decode({file.begin(), file.end()});
    ASSERT_TRUE(decoded);
    // Exact equality, not a tolerance: the packer must round its premultiplied values just as the
    // engine does from the straight-alpha PNG.
    EXPECT_TRUE(*decoded == png->premultipliedRgba());
    EXPECT_NE(readFile(_dir / "tex" / "t.xml").find("imagePath=\"t.ltx\""), std::string::npos);
    EXPECT_FALSE(fs::exists(_dir / "tex" / "t.png"));
}

TEST_F(AtlasPackerTest, XmlLoadsIntoTheEngineAtlasSortedWithFramesInOrder) {
    addMixedSources();
    const PackedAtlas atlas = packSources(true);
    // A blank bitmap of the page's size is enough, since only names and geometry are checked.
    eng::BitmapData pixels(atlas.page.width(), atlas.page.height());
    const eng::TextureAtlas engineAtlas(eng::Texture::fromBitmapData(pixels),
                                        AtlasPacker::regionXml(atlas, "t.png"));

    EXPECT_EQ(engineAtlas.imagePath(), "t.png");
    const std::vector<std::string> expected = {"burner0000", "burner0001", "burner0002",
                                               "knife0000",  "onion0000",  "title0000"};
    EXPECT_EQ(engineAtlas.getNames(), expected);
    // Looks up by prefix, which gathers the template's numbered frames into one animation.
    ASSERT_EQ(engineAtlas.getTextures("burner").size(), 3u);
    const auto onion = engineAtlas.getTexture("onion0000");
    ASSERT_TRUE(onion);
    EXPECT_FLOAT_EQ(onion->width(), 37);  // trimmed, but measures as drawn
    EXPECT_FLOAT_EQ(onion->height(), 51);
}

TEST_F(AtlasPackerTest, AtlasThatDoesNotFitFailsNamingIt) {
    for (int i = 0; i < 3; ++i) {
        addSource("big000" + std::to_string(i) + ".svg",
                  svg(100, 100, "<rect width='100' height='100' fill='red'/>"));
    }
    AtlasPacker::Options options;
    // One sprite fits, as 2 + 100 + 2 is 104, but two side by side need 206, so the set as a whole
    // fails.
    options.maxPageSize = 128;
    const auto sprites = SpriteLoader(2).load({src()});
    try {
        // By default FAIL records the failure and returns from the test without throwing, so the
        // catch below cannot swallow it.
        AtlasPacker(options).pack("game9", sprites);
        FAIL() << "expected a failure";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("atlas game9 does not fit in 128 x 128"),
                  std::string::npos)
            << e.what();
    }
    // Now a single sprite is larger than the page, and the message must give that sprite's name
    // and size.
    options.maxPageSize = 64;
    try {
        AtlasPacker(options).pack("game9", sprites);
        FAIL() << "expected a failure";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("big0000 (100 x 100)"), std::string::npos) << e.what();
    }
}

TEST_F(AtlasPackerTest, EmptyAtlasIsAValidOnePixelPage) {
    const PackedAtlas atlas = packSources(true);
    EXPECT_EQ(atlas.page.width(), 1);
    EXPECT_EQ(atlas.page.height(), 1);
    eng::BitmapData pixels(1, 1);
    const eng::TextureAtlas engineAtlas(eng::Texture::fromBitmapData(pixels),
                                        AtlasPacker::regionXml(atlas, "t.png"));
    EXPECT_TRUE(engineAtlas.getNames().empty());
}

TEST_F(AtlasPackerTest, LoaderRejectsBadSourcesNamingThem) {
    struct Case {
        std::string file, text, message;
    };
    const Case cases[] = {
        {"broken0000.svg", "<svg", "broken0000.svg"},
        {"nosize0000.svg", "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'/>",
         "width and height"},
        {"cap0000.svg", svg(4, 4, ""), "two sources for the texture cap0000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Each case starts from an empty folder, otherwise the broken file of an earlier case
        // could cause the error.
        fs::remove_all(src());
        fs::create_directories(src());
        // Valid by itself and expands to cap0000 and cap0001. It is harmless to the first two
        // cases and collides with the plain cap0000.svg of the third.
        addSource("cap.tmpl.svg",
                  "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4' "
                  "frames='2'/>");
        addSource(c.file, c.text);
        try {
            SpriteLoader(2).load({src()});
            FAIL() << "expected a failure";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(SpriteLoader(1).load({(_dir / "missing").string()}), std::runtime_error);
}

TEST(RectPackerTest, PlacesWithoutOverlapOnAPowerOfTwoPage) {
    std::vector<PixelRect> sizes;
    // Varied but repeatable sizes: widths stay within 5 to 94 and heights within 3 to 72. For
    // example, i = 1 gives 42 x 56 and i = 3 gives 26 x 22.
    for (int i = 0; i < 200; ++i) sizes.push_back({0, 0, 5 + (i * 37) % 90, 3 + (i * 53) % 70});
    const int padding = 2;
    const auto page = RectPacker(padding, 2048).pack(sizes);
    ASSERT_TRUE(page);
    // A power of two has a single bit set, so clearing its lowest bit leaves zero: 64 & 63 is 0,
    // while 96 & 95 is 64.
    auto powerOfTwo = [](int v) { return v > 0 && (v & (v - 1)) == 0; };
    EXPECT_TRUE(powerOfTwo(page->width) && powerOfTwo(page->height));
    ASSERT_EQ(page->places.size(), sizes.size());
    // Places come back in input order, which is what lets index i pair a place with its size.
    for (size_t i = 0; i < sizes.size(); ++i) {
        const PixelRect& a = page->places[i];
        EXPECT_EQ(a.width, sizes[i].width);
        EXPECT_GE(a.x, padding);
        EXPECT_GE(a.y, padding);
        EXPECT_LE(a.x + a.width + padding, page->width);
        EXPECT_LE(a.y + a.height + padding, page->height);
        for (size_t j = i + 1; j < sizes.size(); ++j) {
            const PixelRect& b = page->places[j];
            // Two rectangles are apart if a full padding gap separates them along at least one
            // axis. With a at x = 2 and 42 wide, b clears it on the right from x = 46.
            const bool apart = a.x + a.width + padding <= b.x || b.x + b.width + padding <= a.x ||
                               a.y + a.height + padding <= b.y || b.y + b.height + padding <= a.y;
            EXPECT_TRUE(apart) << i << " and " << j << " touch";
        }
    }
}

}  // namespace
