#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "GLTestContext.h"
#include "engine/classic/Bitmap.h"
#include "engine/classic/Sprite.h"
#include "engine/textures/DynamicAtlas.h"
#include "engine/textures/Texture.h"

using namespace eng;

namespace {

// A picture whose every pixel differs, with hard edges: what a filtered draw samples shows.
std::shared_ptr<BitmapData> picture(int w, int h, uint32_t seed) {
    auto b = std::make_shared<BitmapData>(w, h, true, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b->setPixel32(x, y,
                          0xFF000000u | ((seed * 37 + x * 11) & 0xFF) << 16 |
                              ((seed * 91 + y * 7) & 0xFF) << 8 | ((x * y + seed) & 0xFF));
    return b;
}

bool overlaps(const Rectangle& a, const Rectangle& b) {
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

TEST(DynamicAtlas, PicturesShareAPageUntilItIsFullAndAPageOfGonePicturesIsDropped) {
    DynamicAtlas atlas(128, 2);
    std::vector<std::shared_ptr<BitmapData>> pictures;
    std::vector<std::shared_ptr<Texture>> textures;
    // 50 x 40 in cells of 54 x 44: two shelves of two on a 128 page, the fifth opens a page.
    for (uint32_t i = 0; i < 5; ++i) {
        pictures.push_back(picture(50, 40, i));
        textures.push_back(atlas.add(pictures.back()));
        ASSERT_TRUE(textures.back());
        EXPECT_FLOAT_EQ(textures.back()->width(), 50);
        EXPECT_FLOAT_EQ(textures.back()->height(), 40);
    }
    EXPECT_EQ(atlas.pageCount(), 2);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(textures[i]->base(), textures[0]->base());
        for (int j = 0; j < i; ++j)
            EXPECT_FALSE(overlaps(textures[i]->region(), textures[j]->region()));
    }
    EXPECT_NE(textures[4]->base(), textures[0]->base());
    // The same image unchanged answers its texture; drawn into since, it is packed anew.
    EXPECT_EQ(atlas.add(pictures[0]), textures[0]);
    pictures[0]->setPixel32(0, 0, 0xFFFFFFFF);
    EXPECT_NE(atlas.add(pictures[0]), textures[0]);
    // Too large for a page (with its padding): a texture of its own, no page.
    auto large = atlas.add(picture(125, 10, 9));
    EXPECT_FLOAT_EQ(large->base()->width(), 125);
    EXPECT_EQ(atlas.pageCount(), 2);
    // Once every picture of the pages is gone, the next one finds them dropped.
    textures.clear();
    atlas.add(picture(10, 10, 1));
    EXPECT_EQ(atlas.pageCount(), 1);
    EXPECT_EQ(atlas.add(std::shared_ptr<const BitmapData>()), nullptr);
}

// Drawn scaled and filtered, a packed picture looks as it does from a texture of its own (its
// edges repeated into the padding, nothing of a neighbour), also when packed after the page was
// on the GPU; one bind for all of them.
TEST(DynamicAtlas, PackedPicturesDrawAsTheirOwnTexturesInOneDrawCall) {
    GLTestContext gl(160, 64);
    if (!gl.ok()) GTEST_SKIP() << "no GL context";
    auto draw = [&](bool packed, int pictures) {
        DynamicAtlas atlas(256, 2);
        classic::Sprite root;
        Painter& painter = gl.painter();
        BitmapData out;
        for (int frame = 0; frame < 2; ++frame) {
            // The second frame adds pictures to a page already uploaded.
            for (int i = frame * pictures / 2; i < (frame + 1) * pictures / 2; ++i) {
                auto b = std::make_unique<classic::Bitmap>(picture(20, 20, i), true);
                if (packed) b->setPacked(atlas.add(b->bitmapData));
                b->setPosition(3.3f + 26.5f * i, 7.6f);
                b->setScale(i % 2 ? 0.9f : 1.25f);
                root.addChild(std::move(b));
            }
            painter.beginFrame(gl.width(), gl.height(), 0x204060);
            painter.beginPixelSpace();
            root.render(painter);
            painter.endFrame();
            out = painter.readFramebuffer(gl.width(), gl.height());
        }
        return std::make_pair(out, painter.lastFrameStats().drawCalls);
    };
    const auto [own, ownCalls] = draw(false, 6);
    const auto [packed, packedCalls] = draw(true, 6);
    EXPECT_EQ(ownCalls, 6);
    EXPECT_EQ(packedCalls, 1);
    int worst = 0;
    for (int y = 0; y < gl.height(); ++y)
        for (int x = 0; x < gl.width(); ++x)
            for (int shift = 0; shift < 24; shift += 8)
                worst = std::max(
                    worst, std::abs(static_cast<int>((own.getPixel32(x, y) >> shift) & 0xFF) -
                                    static_cast<int>((packed.getPixel32(x, y) >> shift) & 0xFF)));
    // The filter's weights round apart by at most one step between texture sizes.
    EXPECT_LE(worst, 1);
}

}  // namespace
