#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "engine/textures/TextureFile.h"
#include "game/AssetEmbeds_1x.h"
#include "game/AssetNotFound.h"
#include "game/Assets.h"

using lumo::AssetEmbeds_1x;
using lumo::Assets;
namespace fs = std::filesystem;

namespace {

// A bundle folder of our own: a tiny atlas and a document, so the caching rules are tested
// without depending on the art.
class AssetsFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("lumo-assets-" + std::to_string(::getpid()));
        fs::create_directories(dir / "atlas");
        fs::create_directories(dir / "particles");
        const eng::BitmapData green(16, 16, true, 0xFF00FF00);
        eng::TextureFile::write((dir / "atlas/game1.ltx").string(), 16, 16,
                                green.premultipliedRgba());
        green.savePng((dir / "atlas/sticker.png").string());
        std::ofstream(dir / "atlas/game1.xml") << R"(<TextureAtlas imagePath="game1.png">
            <SubTexture name="burner0010" x="0" y="0" width="4" height="4"/>
            <SubTexture name="burner0001" x="4" y="0" width="4" height="4"/>
            <SubTexture name="burner0000" x="8" y="0" width="4" height="4"/>
            <SubTexture name="burnerLid0000" x="12" y="0" width="4" height="4"/>
        </TextureAtlas>)";
        std::ofstream(dir / "particles/ParticleConfig0.pex") << "<particleEmitterConfig/>";
        AssetEmbeds_1x::setDataDir(dir.string());
        Assets::resetForTests();
        Assets::setErrorLog([this](const std::string& line) { errors.push_back(line); });
    }
    void TearDown() override {
        Assets::setErrorLog(nullptr);
        Assets::resetForTests();
        AssetEmbeds_1x::setDataDir("");
        fs::remove_all(dir);
    }
    fs::path dir;
    std::vector<std::string> errors;
};

TEST_F(AssetsFixture, AtlasIsMadeOnceAndDocumentsAreParsedAnew) {
    EXPECT_EQ(Assets::getAtlas(), Assets::getAtlas());
    auto a = Assets::getXml("ParticleConfig0");
    auto b = Assets::getXml("ParticleConfig0");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());
    auto sheet = Assets::getBitmap("StickerSheetImage");
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet, Assets::getBitmap("StickerSheetImage"));
}

TEST_F(AssetsFixture, FramesOfABaseNameInNameOrderOnly) {
    auto frames = Assets::frames(Assets::getAtlas(), "burner");
    auto* atlas = Assets::getAtlas();
    ASSERT_EQ(frames.size(), 3u);  // burnerLid0000 is another base name
    EXPECT_EQ(frames[0], atlas->getTexture("burner0000"));
    EXPECT_EQ(frames[1], atlas->getTexture("burner0001"));
    EXPECT_EQ(frames[2], atlas->getTexture("burner0010"));
}

TEST_F(AssetsFixture, ScaleFactorRoundsAndEmptiesTheTextureCache) {
    auto before = Assets::getTexture("AtlasTextureGame1");
    ASSERT_TRUE(before);
    struct Case {
        float set;
        int stored;
    } cases[] = {{1.4f, 1}, {1.5f, 2}, {0.5f, 1}, {3.0f, 2}};
    for (const auto& c : cases) {
        Assets::setContentScaleFactor(c.set);
        EXPECT_EQ(Assets::contentScaleFactor(), c.stored) << c.set;
    }
    EXPECT_NE(Assets::getTexture("AtlasTextureGame1"), before);
}

TEST_F(AssetsFixture, PreloadedPicturesAreTheOnesAskedForAndAMissingOneIsStillReported) {
    Assets::preloadTextures({"AtlasTextureGame1", "AtlasTextureBg", "NoSuchAsset"});
    Assets::preloadTextures({"AtlasTextureGame1"});  // asked twice: decoded once
    auto tex = Assets::getTexture("AtlasTextureGame1");
    ASSERT_TRUE(tex);
    EXPECT_FLOAT_EQ(tex->width(), 16);
    EXPECT_EQ(Assets::getTexture("AtlasTextureGame1"), tex);
    EXPECT_TRUE(errors.empty());
    // The bg atlas is not packed here: the worker fails quietly, the asking reports it.
    EXPECT_EQ(Assets::getTexture("AtlasTextureBg"), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("AtlasTextureBg"), std::string::npos);
    // A reset while pictures are still being decoded waits for them.
    Assets::resetForTests();
    Assets::preloadTextures({"AtlasTextureGame1"});
    Assets::resetForTests();
}

TEST_F(AssetsFixture, PreloadedBitmapsServeTheCatalogOnceAndATakenOneIsItsOwn) {
    fs::create_directories(dir / "bitmaps");
    eng::BitmapData(6, 4, true, 0xFF0000FF).savePng((dir / "bitmaps/logo.png").string());
    eng::BitmapData(3, 2, true, 0xFFFF0000).savePng((dir / "bitmaps/PopBg.png").string());
    Assets::preloadBitmaps({"logo", "PopBg", "OkBtn0", "NoSuchAsset"});
    // Taken: the worker's pixels, not kept, so they go with their holder.
    auto logo = Assets::takeBitmap("logo");
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->width(), 6);
    EXPECT_EQ(logo->getPixel32(0, 0), 0xFF0000FFu);
    EXPECT_NE(Assets::takeBitmap("logo"), logo);
    auto bg = Assets::getBitmap("PopBg");
    ASSERT_TRUE(bg);
    EXPECT_EQ(bg->height(), 2);
    EXPECT_EQ(Assets::getBitmap("PopBg"), bg);
    EXPECT_TRUE(errors.empty());
    // Not packed here: the worker fails quietly, the asking reports it.
    EXPECT_EQ(Assets::getBitmap("OkBtn0"), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("OkBtn0"), std::string::npos);
    // A reset while bitmaps are still being decoded waits for them.
    Assets::preloadBitmaps({"logo", "PopBg"});
    Assets::resetForTests();
}

TEST_F(AssetsFixture, MissingAssetsAreNamedNeverFatal) {
    EXPECT_THROW(Assets::create("NoSuchAsset"), lumo::AssetNotFound);
    EXPECT_EQ(Assets::getTexture("NoSuchAsset"), nullptr);
    EXPECT_EQ(Assets::getXml("AdfreeeConfig"), nullptr);  // in the table, file not packed here
    ASSERT_GE(errors.size(), 2u);
    EXPECT_NE(errors[0].find("NoSuchAsset"), std::string::npos);
    EXPECT_NE(errors[1].find("AdfreeeConfig"), std::string::npos);
    // An atlas whose files are missing is empty, not a crash.
    EXPECT_EQ(Assets::getBg()->getTexture("intro0000"), nullptr);
}

// Every picture the screens look up by name, in either language, is in the bundle that was built:
// the screens and every station build their pictures at start-up, and a name that is not packed
// is reported. (The whole road of both dishes is played the same way by the autoplay script.)
TEST(AssetBundle, EveryPictureTheScreensLookUpIsPacked) {
    for (const char* locale : {"ko-KR", "en-US"}) {
        std::vector<std::string> missing;
        Assets::setErrorLog([&](const std::string& line) { missing.push_back(line); });
        {
            GameHarness::Options o;
            o.locale = locale;
            GameHarness h(o);
            h.toTitle();
            h.toCooking();
        }
        Assets::setErrorLog(nullptr);
        std::string list;
        for (const auto& m : missing) list += m + "\n";
        EXPECT_TRUE(missing.empty()) << locale << ":\n" << list;
    }
}

// The reward button's atlas sits on the commons page: both atlases bind one texture, each lists
// only its own frames, and the page is decoded once however many of them are preloaded.
TEST(AssetBundle, AtlasesOnOnePageShareItsTexture) {
    AssetEmbeds_1x::setDataDir("");
    Assets::resetForTests();
    Assets::preloadTextures({"AtlasTextureCommons", "AdfreeTexture"});
    EXPECT_EQ(Assets::getTexture("AdfreeTexture"), Assets::getTexture("AtlasTextureCommons"));
    eng::TextureAtlas* adfree = Assets::getAdfree();
    eng::TextureAtlas* commons = Assets::getCommons();
    EXPECT_EQ(adfree->texture()->base(), commons->texture()->base());
    EXPECT_EQ(adfree->getNames(), (std::vector<std::string>{"adfreeParticle0000", "evtBtn0000",
                                                            "evtPs0000", "xBtnA0000"}));
    ASSERT_TRUE(adfree->getTexture("evtBtn0000"));
    EXPECT_EQ(adfree->getTexture("evtBtn0000")->base(), commons->texture()->base());
    EXPECT_EQ(commons->getTexture("evtBtn0000"), nullptr);
    ASSERT_TRUE(commons->getTexture("replayBtn0000"));
    EXPECT_EQ(adfree->getTexture("replayBtn0000"), nullptr);
    Assets::resetForTests();
}

// The third game atlas holds every picture its stations and the pot's steam look up.
TEST(AssetBundle, TheThirdGameAtlasHoldsEveryPictureOfItsStations) {
    AssetEmbeds_1x::setDataDir("");
    Assets::resetForTests();
    std::vector<std::string> missing;
    for (const char* base :
         {"aEgg",    "bEgg",      "egg",           "wheat",        "whisk",      "lever",
          "machine", "noodle",    "bat",           "dough",        "doughBoard", "plateDough",
          "upDown",  "mPepper",   "mSalt",         "pepperBottle", "saltBottle", "bowlB",
          "bowlF",   "mEgg1",     "mEgg2",         "mMilk",        "mOil",       "mWheat",
          "mixture", "meatTongs", "potB",          "potBubble",    "potInOil",   "potOilDrop",
          "potT",    "pepper",    "salt",          "tangBowlB",    "tangBowlT",  "tangMeat",
          "tangMix", "oilMeat",   "oilMeatBubble", "dishMeat",     "fog"})
        if (Assets::getAtlas3()->getTextures(base).empty()) missing.push_back(base);
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
    Assets::resetForTests();
}

// Every entry of the catalog is a file of the real bundle.
TEST(AssetBundle, EveryCatalogEntryIsPacked) {
    AssetEmbeds_1x::setDataDir("");
    Assets::resetForTests();
    std::vector<std::string> missing;
    // Bitmaps, particle settings and sounds are files of the bundle.
    for (const auto& [assetName, entry] : AssetEmbeds_1x::table()) {
        bool framed = assetName.size() > 4 &&
                      std::isdigit(static_cast<unsigned char>(assetName.back())) &&
                      (assetName.rfind("exit", 0) == 0 || assetName.rfind("LoadingImg0", 0) == 0);
        if (framed) continue;  // looks per frame: checked below
        if (!fs::exists(AssetEmbeds_1x::pathOf(entry))) missing.push_back(assetName);
    }
    for (const char* framed : {"exitBg0004", "exitBg0005", "exitTitle0000", "exitTitle0001",
                               "exitOk0000", "exitOk0001", "exitCancel0000", "exitCancel0001"})
        if (!fs::exists(AssetEmbeds_1x::pathOf(*AssetEmbeds_1x::find(framed))))
            missing.push_back(framed);
    std::string list;
    for (const auto& m : missing) list += m + " ";
    EXPECT_TRUE(missing.empty()) << "not in the bundle: " << list;
}

}  // namespace
