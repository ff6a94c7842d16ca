/*
 * Draws small scenes through the painter and reads the result back, as single pixels, as whole
 * bitmaps compared with a reference, and as the frame's own counts of quads, draw calls and batch
 * breaks. Scenes go one of three ways: drawToBitmap for a picture of a stage, renderFrame for the
 * window with its viewport, and RenderTexture for drawing into a texture. The Render tests share a
 * fixture that supplies the GL context, while the HeadlessFrames tests run a whole App and compare
 * its statistics with the recorded trace.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "GLTestContext.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/display/Stage.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/App.h"
#include "engine/runner/Trace.h"
#include "engine/textures/RenderTexture.h"
#include "engine/textures/Texture.h"
#include "engine/textures/TextureAtlas.h"
#include "engine/textures/TextureBase.h"
#include "support/RecordedTrace.h"

using namespace eng;

namespace {

// Channels may differ by rounding on the way through 8-bit premultiplied storage.
::testing::AssertionResult near(uint32_t actual, uint32_t expected, int tolerance = 3) {
    // Compares one byte at a time, from blue at shift 0 to alpha at shift 24. Comparing the whole
    // numbers would not do: 0x80FF0000 and 0x7FFF0000 differ by one step of alpha but by 16777216
    // as integers.
    for (int shift = 0; shift < 32; shift += 8) {
        int a = (actual >> shift) & 0xFF, e = (expected >> shift) & 0xFF;
        if (std::abs(a - e) > tolerance)
            return ::testing::AssertionFailure()
                   << std::hex << "0x" << actual << " is not near 0x" << expected;
    }
    return ::testing::AssertionSuccess();
}

// The context is a member, so each test gets a new one, built before SetUp runs. A skip in SetUp
// keeps the test body from running, which is why the bodies use gl without asking whether it is
// there.
class Render : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!gl.ok()) GTEST_SKIP() << "no GL context";
    }
    GLTestContext gl;
};

TEST_F(Render, ColourTintAlphaBrightnessTable) {
    // Both textures are captured by reference in the lambdas below, so they have to live until the
    // loop over the cases has ended.
    auto white = Texture::fromBitmapData(BitmapData(4, 4, true, 0xFFFFFFFF));
    auto halfRed = Texture::fromBitmapData(BitmapData(4, 4, true, 0x80FF0000));
    struct Case {
        const char* what;
        std::function<std::unique_ptr<DisplayObject>()> make;
        uint32_t clear, expected;
    };
    const Case cases[] = {
        {"solid", [] { return std::make_unique<Quad>(16, 16, 0xFF0000); }, 0, 0xFFFF0000},
        {"tint",
         [&] {
             auto img = std::make_unique<Image>(white);
             // The 4 x 4 texture at scale 4 covers the whole 16 x 16 stage, so the probe at (8, 8)
             // lies inside it.
             img->setScale(4);
             img->color = 0x00FF00;
             return img;
         },
         0, 0xFF00FF00},
        {"alpha over black",
         [] {
             auto q = std::make_unique<Quad>(16, 16, 0x0000FF);
             // Half of blue's 255 over opaque black is 127.5, read as 0x80, while the result stays
             // opaque.
             q->alpha = 0.5f;
             return q;
         },
         0xFF000000, 0xFF000080},
        {"brightness",
         [] {
             auto q = std::make_unique<Quad>(16, 16, 0x404040);
             // The filter adds to each colour channel: 0x40 is 64, and 64 + 0.5 * 255 = 191.5,
             // which rounds to 0xC0.
             q->filter = std::make_unique<BrightnessFilter>(0.5f);
             return q;
         },
         0, 0xFFC0C0C0},
        {"straight alpha survives the round trip",
         [&] {
             // Over a transparent clear, red 0xFF at alpha 0x80 is stored multiplied, as about
             // 0x80, and has to be divided by alpha again on reading. Without that step the red
             // would come back half as strong.
             auto img = std::make_unique<Image>(halfRed);
             img->setScale(4);
             return img;
         },
         0, 0x80FF0000},
        {"solid in a batch of a picture, and a picture after it",
         [&] {
             auto group = std::make_unique<Sprite>();
             // At (8, 8) the half red picture lies under the 12 x 12 blue quad, and the white
             // picture, 4 * 0.5 = 2 units wide, stays in the corner. Opaque blue there shows that
             // the solid quad takes no colour or alpha from the textures drawn around it.
             group->addChild(std::make_unique<Image>(halfRed))->setScale(4);
             group->addChild(std::make_unique<Quad>(12, 12, 0x0000FF));
             group->addChild(std::make_unique<Image>(white))->setScale(0.5f);
             return group;
         },
         0, 0xFF0000FF},
        {"hidden draws nothing",
         [] {
             auto q = std::make_unique<Quad>(16, 16, 0xFF0000);
             q->visible = false;
             return q;
         },
         0xFF123456, 0xFF123456},
    };
    for (const Case& c : cases) {
        // A new stage for each case, so nothing of the previous one is left in the tree.
        Stage stage(16, 16);
        stage.addChild(c.make());
        BitmapData shot = gl.painter().drawToBitmap(stage, 16, 16, c.clear);
        EXPECT_TRUE(near(shot.getPixel32(8, 8), c.expected)) << c.what;
    }
}

TEST_F(Render, ClipRectanglesCutDrawingWithoutEndingTheBatch) {
    Stage stage(32, 32);
    stage.setViewport({0, 0, 32, 32});
    auto* box = stage.addChild(std::make_unique<Sprite>());
    box->setPosition(2, 2);
    // The clip is in the sprite's own coordinates: placed at (2, 2), it lets pixels 2 to 7 through
    // both ways. That is why (2, 7) is lit below and (9, 4) is not, though the 16 x 16 quad
    // reaches it.
    box->clipRect = Rectangle{0, 0, 6, 6};
    box->addChild(std::make_unique<Quad>(16, 16, 0xFFFFFF));
    // A turned square whose corners reach past every side of its clip.
    auto* turned = stage.addChild(std::make_unique<Sprite>());
    turned->setPosition(16, 16);
    turned->clipRect = Rectangle{0, 0, 10, 10};
    auto* diamond = turned->addChild(std::make_unique<Quad>(20, 20, 0xFFFFFF));
    // Pivot and position put the square's centre at (5, 5) of its parent, pixel (21, 21). Turned
    // by an eighth of a circle, its corners reach about 14.1 from there, so it fills the whole
    // clip of pixels 16 to 25. Probes such as (29, 17) and (12, 20) lie inside the turned square
    // but outside the clip, and must stay empty.
    diamond->pivotX = diamond->pivotY = 10;
    diamond->setPosition(5, 5);
    diamond->rotation = 0.785398f;
    // Wholly outside its clip: drawn as nothing.
    auto* away = turned->addChild(std::make_unique<Quad>(4, 4, 0xFFFFFF));
    away->setPosition(12, 0);

    BitmapData shot = gl.painter().drawToBitmap(stage, 32, 32);
    struct Probe {
        int x, y;
        bool lit;
    };
    const Probe probes[] = {{4, 4, true},    {2, 7, true},    {1, 1, false},   {9, 4, false},
                            {4, 9, false},   {16, 16, true},  {25, 25, true},  {16, 25, true},
                            {20, 20, true},  {15, 20, false}, {26, 20, false}, {20, 26, false},
                            {29, 17, false}, {12, 20, false}};
    for (const Probe& p : probes) {
        if (p.lit)
            EXPECT_TRUE(near(shot.getPixel32(p.x, p.y), 0xFFFFFFFF)) << p.x << "," << p.y;
        else
            EXPECT_EQ(shot.getPixel32(p.x, p.y), 0u) << p.x << "," << p.y;
    }
    gl.renderFrame(stage);
    // Two different clips and one draw call: neither ended the batch. The quad count equals the
    // number of Quad objects in the tree, including the one wholly outside its clip.
    EXPECT_EQ(gl.painter().lastFrameDrawCalls(), 1);
    EXPECT_EQ(gl.painter().lastFrameStats().quads, 3);
}

TEST_F(Render, EraseIntoARenderTexture) {
    RenderTexture canvas(16, 16);
    canvas.clear(0xFFFF0000);
    Quad brush(8, 8, 0x000000);  // colour does not matter for erasing, coverage does
    // The brush covers pixels 4 to 11 both ways, so (6, 6) and (11, 11) lose all their alpha,
    // while (1, 1) keeps its red.
    canvas.draw(brush, Matrix::translation(4, 4), 1, BlendMode::Erase);
    Quad half(4, 4);
    canvas.draw(half, Matrix::translation(12, 0), 0.5f, BlendMode::Erase);
    BitmapData pixels = canvas.toBitmapData();
    // Stops the test here if the size is wrong, as the pixel positions below would mean nothing.
    ASSERT_EQ(pixels.width(), 16);
    EXPECT_TRUE(near(pixels.getPixel32(1, 1), 0xFFFF0000));
    EXPECT_EQ(pixels.getPixel32(6, 6) >> 24, 0u);
    EXPECT_EQ(pixels.getPixel32(11, 11) >> 24, 0u);
    EXPECT_TRUE(near(pixels.getPixel32(13, 1), 0x80FF0000));  // half coverage, half erased

    // The render texture draws like any other texture (top row stays on top).
    Stage stage(16, 16);
    auto shared = std::make_shared<RenderTexture>(16, 16);
    shared->clear(0xFF00FF00);
    // Blue fills rows 0 to 3 only. Drawn upside down, row 1 would be green and row 12 still green,
    // so the probe at (8, 1) is the one that notices.
    Quad top(16, 4, 0x0000FF);
    shared->draw(top);
    stage.addChild(std::make_unique<Image>(shared));
    BitmapData shot = gl.painter().drawToBitmap(stage, 16, 16);
    EXPECT_TRUE(near(shot.getPixel32(8, 1), 0xFF0000FF));
    EXPECT_TRUE(near(shot.getPixel32(8, 12), 0xFF00FF00));
}

// What a render texture may hold follows its clears and draws, in its own pixels.
TEST_F(Render, ARenderTextureKnowsWhereItMayHoldAnything) {
    RenderTexture canvas(40, 30, 2);  // 80 x 60 pixels
    EXPECT_TRUE(canvas.contentBounds().isEmpty());
    Quad dot(5, 4);
    canvas.draw(dot, Matrix::translation(3, 2));
    // Bounds are in pixels, twice the drawing units here: position (3, 2) becomes (6, 4) and size
    // 5 x 4 becomes 10 x 8.
    EXPECT_EQ(canvas.contentBounds(), (Rectangle{6, 4, 10, 8}));
    Quad spill(10, 10);
    canvas.draw(spill, Matrix::translation(36, -4));  // only what lies inside counts
    // The spill covers pixels 72 to 92 across and -8 to 12 down, cut to 72 to 80 and 0 to 12.
    // Joined with the dot's 6 to 16 and 4 to 12, that gives x from 6 to 80 and y from 0 to 12,
    // hence a width of 74.
    EXPECT_EQ(canvas.contentBounds(), (Rectangle{6, 0, 74, 12}));
    for (BlendMode mode : {BlendMode::Erase, BlendMode::Multiply}) {  // never add anything
        // At (10, 20) the dot would reach pixel rows 40 to 48, well below the bounds so far, so
        // any growth would show.
        canvas.draw(dot, Matrix::translation(10, 20), 1, mode);
        EXPECT_EQ(canvas.contentBounds(), (Rectangle{6, 0, 74, 12}));
    }
    // Alpha alone decides what a clear leaves behind: 1 of 255 already makes the whole 80 x 60
    // count as held, whereas white at alpha 0 further down leaves nothing.
    canvas.clear(0x01000000);
    EXPECT_EQ(canvas.contentBounds(), (Rectangle{0, 0, 80, 60}));
    canvas.clear(0x00FFFFFF);
    EXPECT_TRUE(canvas.contentBounds().isEmpty());
}

// A render texture holding a small drawing at a corner is drawn over just that part, with the
// pixels of a draw of the whole texture: the same pixels in a plain texture are the reference.
// Into a target and into the window, turned and scaled off the texel grid, under every blend.
TEST_F(Render, ARenderTextureDrawsOnlyWhatItHoldsWithTheWholePixels) {
    auto corner = std::make_shared<RenderTexture>(32, 32);
    corner->clear();
    Quad dot(6, 5, 0xFF2040);
    corner->draw(dot, Matrix::translation(25, 1));
    auto plain = Texture::fromBitmapData(corner->toBitmapData());
    auto empty = std::make_shared<RenderTexture>(32, 32);
    empty->clear();
    struct Placement {
        float x, y, scale, rotation;
    };
    // On the texel grid, then turned and scaled off it, then enlarged with most of the texture
    // outside the target. In the last one the dot begins at -91 + 25 * 4 = 9 and ends at -91 + 31
    // * 4 = 33, so it still lands inside.
    const Placement placements[] = {{10, 12, 1, 0}, {12, 0, 1.37f, 0.3f}, {-91, 10, 4, 0}};
    const BlendMode modes[] = {BlendMode::Normal, BlendMode::Add,   BlendMode::Multiply,
                               BlendMode::Screen, BlendMode::Erase, BlendMode::None};
    // Each call starts a new target with the same background, an opaque clear with a translucent
    // band across rows 4 to 23, so that the blend modes have different colours to work on and two
    // results differ only through the texture.
    auto into = [](const std::shared_ptr<Texture>& texture, const Matrix& m, BlendMode mode) {
        RenderTexture target(64, 64);
        target.clear(0xFF336699);
        Quad band(64, 20, 0xFFCC00);
        target.draw(band, Matrix::translation(0, 4), 0.6f);
        Image picture(texture);
        target.draw(picture, m, 1, mode);
        return target.toBitmapData();
    };
    Stage stage(56, 56);
    // A 56 unit stage over 64 pixels is enlarged by 8/7, so in the window even the placement at
    // scale 1 falls off the texel grid.
    stage.setViewport({0, 0, 64, 64});
    stage.addChild(std::make_unique<Quad>(56, 12, 0xFFCC00))->alpha = 0.6f;
    auto* shown = stage.addChild(std::make_unique<Image>(plain));
    for (const Placement& p : placements)
        for (BlendMode mode : modes) {
            SCOPED_TRACE(static_cast<int>(mode));
            shown->setPosition(p.x, p.y);
            shown->setScale(p.scale);
            shown->rotation = p.rotation;
            // Taken from the displayed image, so the texture target and the window use the same
            // placement.
            const Matrix m = shown->transformationMatrix();
            const BitmapData expected = into(plain, m, mode);
            // Compared exactly, without the tolerance of near: drawing only a part must not shift
            // a single sample.
            EXPECT_EQ(into(corner, m, mode).pixels(), expected.pixels());
            if (mode != BlendMode::None) {  // None writes even transparent texels
                // Guards the equality above, which would also hold if the dot landed outside the
                // target and nothing were drawn at all.
                EXPECT_NE(into(corner, m, mode).pixels(), into(empty, m, mode).pixels());
            }

            shown->setTexture(plain);
            shown->blendMode = mode;
            const BitmapData frame = gl.renderFrame(stage, 0x336699);
            shown->setTexture(corner);
            EXPECT_EQ(gl.renderFrame(stage, 0x336699).pixels(), frame.pixels());
            shown->setTexture(empty);
            if (mode != BlendMode::None) {
                EXPECT_NE(gl.renderFrame(stage, 0x336699).pixels(), frame.pixels());
            }
        }

    // The figures say what was sent: the part drawn is a draw call of its own, its scissor the
    // clip that ended the band's batch; an empty texture is no quad at all.
    shown->blendMode = BlendMode::Auto;
    shown->setTexture(plain);
    gl.renderFrame(stage);
    EXPECT_EQ(gl.painter().lastFrameStats().drawCalls, 1);
    shown->setTexture(corner);
    gl.renderFrame(stage);
    const FrameStats cut = gl.painter().lastFrameStats();
    // The band and the part of the texture that holds something.
    EXPECT_EQ(cut.quads, 2);
    EXPECT_EQ(cut.drawCalls, 2);
    EXPECT_EQ(cut.breaksFor(BatchBreak::Clip), 1);
    shown->setTexture(empty);
    const BitmapData nothing = gl.renderFrame(stage, 0x336699);
    EXPECT_EQ(gl.painter().lastFrameStats().quads, 1);
    EXPECT_EQ(gl.painter().lastFrameStats().drawCalls, 1);
    shown->visible = false;
    EXPECT_EQ(gl.renderFrame(stage, 0x336699).pixels(), nothing.pixels());
}

// Targets of one size made again and again (captures) take over the GL store of one gone: each
// still starts transparent, whatever the one before held, and none is left counted.
TEST_F(Render, ARenderTargetStartsTransparentOnTheStoreOfOneGone) {
    int held = 0;  // after the first round, which makes the painter's own textures too
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        if (round == 1) held = TextureBase::glTextureCount();
        {
            // The inner block destroys this target before the next one is made, which is what lets
            // the next take over its store.
            RenderTexture gone(16, 16);
            Quad red(16, 16, 0xFF0000);
            gone.draw(red);
            EXPECT_TRUE(near(gone.toBitmapData().getPixel32(9, 9), 0xFFFF0000));
        }
        RenderTexture next(16, 16);
        Quad green(4, 4, 0x00FF00);
        next.draw(green);
        const BitmapData pixels = next.toBitmapData();
        // Only pixels 0 to 3 are green, and neither target is cleared by hand. At (9, 9), red in
        // the target before, a store reused as it was would show.
        EXPECT_TRUE(near(pixels.getPixel32(1, 1), 0xFF00FF00));
        EXPECT_EQ(pixels.getPixel32(9, 9), 0u) << "nothing of the red target before";
    }
    // The count was taken as round 1 began, with round 0's targets already destroyed. Three more
    // rounds must bring it back to the same figure; a texture kept in each would raise it.
    EXPECT_EQ(TextureBase::glTextureCount(), held);
}

TEST_F(Render, ParticlesTakeTheFileBlendModeUnlessGivenTheirOwn) {
    ParticleConfig c;
    c.maxParticles = 1;
    c.lifespan = 1;
    c.startSize = c.finishSize = 16;
    c.startColor = c.finishColor = {1, 0, 0, 1};
    c.blendMode = BlendMode::Add;
    Stage stage(16, 16);
    stage.addChild(std::make_unique<Quad>(16, 16, 0x808080));
    auto* sparks = stage.addChild(std::make_unique<ParticleSystem>(
        c, Texture::fromBitmapData(BitmapData(8, 8, true, 0xFFFFFFFF))));
    sparks->emitterX = sparks->emitterY = 8;
    sparks->start();
    sparks->advanceTime(0.01);
    ASSERT_EQ(sparks->numParticles(), 1);
    // Add sums the channels over the grey: red 0x80 + 0xFF stops at 0xFF, and green and blue stay
    // at 0x80. The system's own blendMode has not been set yet, so the mode comes from the config.
    EXPECT_TRUE(near(gl.painter().drawToBitmap(stage, 16, 16).getPixel32(8, 8), 0xFFFF8080));
    sparks->blendMode = BlendMode::Normal;
    // The same particle, with no time passed since. Normal lets its opaque red replace the grey,
    // so green and blue fall to 0.
    EXPECT_TRUE(near(gl.painter().drawToBitmap(stage, 16, 16).getPixel32(8, 8), 0xFFFF0000));
}

TEST_F(Render, StageStretchesOverItsViewportInXAndY) {
    Stage stage(32, 16);
    stage.addChild(std::make_unique<Quad>(16, 8, 0xFF0000));
    // The axes scale apart: 64 / 32 = 2 across and 64 / 16 = 4 down, which makes the 16 x 8 quad
    // 32 x 32 pixels. With 2 both ways it would end at row 16 and (30, 30) would be black.
    stage.setViewport({0, 0, 64, 64});
    BitmapData frame = gl.renderFrame(stage);
    EXPECT_TRUE(near(frame.getPixel32(30, 30), 0xFFFF0000));
    EXPECT_TRUE(near(frame.getPixel32(34, 10), 0xFF000000));
    EXPECT_TRUE(near(frame.getPixel32(10, 34), 0xFF000000));

    Stage moved(32, 32);
    moved.addChild(std::make_unique<Quad>(64, 64, 0x00FF00));  // spills: the viewport clips it
    moved.setViewport({8, 8, 32, 32});
    frame = gl.renderFrame(moved);
    EXPECT_TRUE(near(frame.getPixel32(4, 4), 0xFF000000));
    EXPECT_TRUE(near(frame.getPixel32(10, 10), 0xFF00FF00));
    EXPECT_TRUE(near(frame.getPixel32(41, 41), 0xFF000000));

    // A picture of the stage is one pixel per design unit whatever the window.
    Stage tall;
    tall.addChild(std::make_unique<Quad>(10, 10, 0xFF0000))->setPosition(470, 790);
    BitmapData picture = gl.painter().drawToBitmap(tall, 480, 800);
    EXPECT_TRUE(near(picture.getPixel32(475, 795), 0xFFFF0000));
    EXPECT_EQ(picture.getPixel32(465, 795), 0u);
}

// Three 8 x 8 cells and a 4 x 4 one trimmed from a 10 x 10 picture. The negative frameX and frameY
// mean that its pixels sit 3 to the right and 2 down inside the full size.
const char* kAtlasXml = R"(<TextureAtlas imagePath="atlas.png">
  <SubTexture name="a" x="0" y="0" width="8" height="8"/>
  <SubTexture name="b" x="8" y="0" width="8" height="8"/>
  <SubTexture name="c" x="0" y="8" width="8" height="8"/>
  <SubTexture name="trim" x="8" y="8" width="4" height="4" frameX="-3" frameY="-2" frameWidth="10" frameHeight="10"/>
</TextureAtlas>)";

TEST_F(Render, ManySpritesOfOneAtlasAreOneDrawCall) {
    TextureAtlas atlas(Texture::fromBitmapData(BitmapData(16, 16, true, 0xFFFFFFFF)), kAtlasXml);
    Stage stage(64, 64);
    stage.setViewport({0, 0, 64, 64});
    const char* names[] = {"a", "b", "c", "trim"};
    for (int i = 0; i < 200; ++i) {
        auto* group = stage.addChild(std::make_unique<Sprite>());
        // Position, rotation, alpha and tint differ from sprite to sprite, and so does the region
        // of the atlas. None of these may end a batch, or the single draw call expected below is
        // lost.
        group->setPosition(static_cast<float>(i % 50), static_cast<float>(i / 4));
        group->rotation = i * 0.1f;
        auto* img = group->addChild(std::make_unique<Image>(atlas.getTexture(names[i % 4])));
        img->alpha = 0.5f + (i % 5) * 0.1f;
        img->color = 0xFF00FF * (i % 2);
    }
    gl.renderFrame(stage);
    EXPECT_EQ(gl.painter().lastFrameDrawCalls(), 1);

    // A solid quad joins the run, whatever its texture.
    stage.addChildAt(std::make_unique<Quad>(4, 4), 100)->name = "solid";
    gl.renderFrame(stage);
    EXPECT_EQ(gl.painter().lastFrameDrawCalls(), 1);
    // Another texture in the middle splits the run: before, the picture (and the solid quad),
    // after.
    auto other = Texture::fromBitmapData(BitmapData(4, 4, true, 0xFF0000FF));
    stage.addChildAt(std::make_unique<Image>(other), 100)->name = "middle";
    // Named so that the first batch can be recognised by the object that began it. The last batch
    // begins with a sprite that has no name, hence the empty string in the table.
    stage.getChildAt(0)->name = "first";
    gl.renderFrame(stage);
    EXPECT_EQ(gl.painter().lastFrameDrawCalls(), 3);
    const eng::FrameStats& sent = gl.painter().lastFrameStats();
    // The 200 sprites, the solid quad and the picture. Inserting the picture at 100 moved the
    // solid quad to 101, so the order is 100 sprites, picture, solid quad, 100 sprites.
    EXPECT_EQ(sent.quads, 202);
    EXPECT_EQ(sent.textureBinds, 3);
    EXPECT_EQ(sent.breaksFor(eng::BatchBreak::Texture), 2);
    // Three batches but two breaks: the end of the frame closes the last batch with End and is not
    // counted as a break.
    EXPECT_EQ(sent.batchBreaks(), 2);
    // Each draw call as sent: its texture, its quads, the named object that began it, its end.
    ASSERT_EQ(sent.batches.size(), 3u);
    const struct {
        int quads;
        const char* object;
        int width;
        eng::BatchBreak ended;
    } calls[] = {{100, "first", 16, eng::BatchBreak::Texture},
                 {2, "middle", 4, eng::BatchBreak::Texture},  // the solid quad after it joins it
                 {100, "", 16, eng::BatchBreak::End}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sent.batches[i].quads, calls[i].quads);
        EXPECT_EQ(sent.batches[i].object, calls[i].object);
        EXPECT_EQ(sent.batches[i].width, calls[i].width);
        EXPECT_EQ(sent.batches[i].ended, calls[i].ended);
    }
    EXPECT_EQ(sent.batches[0].texture, sent.batches[2].texture);

    // A blend mode of its own breaks the batch too, and says so.
    stage.getChildAt(150)->blendMode = BlendMode::Add;
    gl.renderFrame(stage);
    // Child 150 lies within the last run of sprites and cuts it in three: 48 before it, itself,
    // and 51 after it. Going into Add and coming back out are the two Blend breaks, and 3 draw
    // calls become 5.
    EXPECT_EQ(gl.painter().lastFrameStats().breaksFor(eng::BatchBreak::Blend), 2);
    EXPECT_EQ(gl.painter().lastFrameDrawCalls(), 5);
}

TEST(HeadlessFrames, DrawnEveryFrameWhenAskedAndTracedWithTheirCost) {
    struct OneQuad : eng::AppDelegate {
        void start(eng::App& app) override {
            app.stage().addChild(std::make_unique<Quad>(40, 40, 0xFF0000));
        }
    };
    for (bool drawEveryFrame : {false, true}) {
        eng::AppOptions options;
        options.headless = true;
        options.drawEveryFrame = drawEveryFrame;
        options.traceFrames = true;
        options.finishFrames = true;
        eng::App app(options);
        app.startDelegate(std::make_unique<OneQuad>());
        // Recording begins after the delegate has started, so the one frame run next is the only
        // line expected.
        eng::Trace::startRecording();
        app.runFrame();
        const eng::FrameStats& s = app.lastFrameStats();
        EXPECT_EQ(s.drawn, drawEveryFrame);
        EXPECT_EQ(s.drawCalls, drawEveryFrame ? 1 : 0);
        ASSERT_EQ(recordedTrace().size(), 1u);
        const auto frame = recordedTrace()[0];
        EXPECT_EQ(frame["kind"], "frame");
        // The trace carries the frame's own measured cost, not a figure of its own.
        EXPECT_NEAR(frame["logicMs"].get<double>(), s.logicMs, 1e-3);
        // An undrawn frame leaves the drawing figures out of its trace line altogether, instead of
        // writing zeros.
        EXPECT_EQ(frame.contains("drawCalls"), drawEveryFrame);
        EXPECT_EQ(frame.contains("renderMs"), drawEveryFrame);
        if (drawEveryFrame) {
            EXPECT_NEAR(frame["renderMs"].get<double>(), s.renderMs, 1e-3);
            EXPECT_EQ(frame["drawCalls"], 1);
            EXPECT_EQ(frame["quads"], 1);
            EXPECT_TRUE(frame.contains("gpuWaitMs"));
        }
        eng::Trace::stopRecording();
    }
}

TEST(HeadlessFrames, AfterPresentCallsRunOnceAtTheFramesEndAndQuitAfterEndsTheRun) {
    struct Starter : eng::AppDelegate, eng::Lifetime {
        std::vector<uint64_t> ranAt;
        void start(eng::App& app) override {
            app.afterPresent(*this, [this, &app] {
                ranAt.push_back(app.frameCount());
                // Asked from inside a call: the next frame's end.
                app.afterPresent(*this, [this, &app] { ranAt.push_back(app.frameCount()); });
            });
        }
    };
    {
        eng::AppOptions options;
        options.headless = true;
        options.traceFrames = true;
        options.quitAfter = 0.09;
        eng::App app(options);
        auto delegate = std::make_unique<Starter>();
        // The delegate is moved into run, so this pointer is how the test reaches ranAt
        // afterwards. It counts on the app keeping the delegate after run returns.
        Starter* starter = delegate.get();
        eng::Trace::startRecording();
        // The run ends by itself once 0.09 virtual seconds have passed: after six frames of 1/60 s.
        EXPECT_EQ(app.run(std::move(delegate)), 0);
        // The call asked for in start runs at the end of frame 1 and asks for another, which runs
        // at the end of frame 2 and asks for nothing more, although four frames follow.
        EXPECT_EQ(starter->ranAt, (std::vector<uint64_t>{1, 2}));
        // Five frames make 0.083 seconds, still short of 0.09; the sixth makes 0.1 and ends the
        // run.
        EXPECT_EQ(app.frameCount(), 6u);
        // Headless frames carry no wall clock, so that their traces stay the same from run to run.
        for (const auto& line : recordedTrace()) EXPECT_FALSE(line.contains("wall"));
        eng::Trace::stopRecording();
    }

    // A call whose owner is gone is dropped.
    eng::AppOptions plain;
    plain.headless = true;
    eng::App second(plain);
    second.startDelegate(nullptr);
    bool ran = false;
    {
        // The owner is destroyed at the end of this block, before runFrame reaches the end of a
        // frame.
        eng::Lifetime owner;
        second.afterPresent(owner, [&] { ran = true; });
    }
    second.runFrame();
    EXPECT_FALSE(ran);
}
TEST_F(Render, TrimmedFrameDrawsAtItsOffsetInsideTheFullSize) {
    BitmapData image(16, 16, true, 0);
    // Red only where the atlas has its trimmed cell, so a wrong region would draw transparent
    // pixels.
    image.fillRect({8, 8, 4, 4}, 0xFFFF0000);
    TextureAtlas atlas(Texture::fromBitmapData(image), kAtlasXml);
    Stage stage(16, 16);
    auto* img = stage.addChild(std::make_unique<Image>(atlas.getTexture("trim")));
    // The width is that of the untrimmed picture, not the 4 pixels stored in the atlas.
    EXPECT_FLOAT_EQ(img->width(), 10);
    BitmapData shot = gl.painter().drawToBitmap(stage, 16, 16);
    // The stored pixels land on columns 3 to 6 and rows 2 to 5. The two lit probes are the
    // opposite corners of that square, and the two empty ones lie just outside it.
    EXPECT_TRUE(near(shot.getPixel32(3, 2), 0xFFFF0000));
    EXPECT_TRUE(near(shot.getPixel32(6, 5), 0xFFFF0000));
    EXPECT_EQ(shot.getPixel32(2, 2), 0u);
    EXPECT_EQ(shot.getPixel32(7, 6), 0u);
}

}  // namespace
