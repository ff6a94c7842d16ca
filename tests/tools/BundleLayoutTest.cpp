#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "engine/textures/BitmapData.h"
#include "engine/textures/TextureFile.h"

namespace fs = std::filesystem;

namespace {

// Every atlas of the art sources is packed into the bundle (on a page of its own or on one it
// shares), even before its art lands, every bitmap source has its PNG and every font of the
// bundle is a real one.
TEST(BundleLayoutTest, EveryAtlasBitmapAndFontIsPacked) {
    const char* dataDir = std::getenv("LUMO_DATA_DIR");
    const char* sourceDir = std::getenv("LUMO_SOURCE_DIR");
    ASSERT_TRUE(dataDir && sourceDir);
    const fs::path data(dataDir);
    int atlases = 0;
    for (const auto& folder : fs::directory_iterator(fs::path(sourceDir) / "assets" / "art")) {
        if (!folder.is_directory()) continue;
        const std::string atlas = folder.path().filename().string();
        SCOPED_TRACE(atlas);
        ++atlases;
        std::ifstream xml(data / "atlas" / (atlas + ".xml"));
        std::ostringstream text;
        text << xml.rdbuf();
        // The region list names its page: the atlas's own, or another atlas's that it shares.
        const std::string key = "<TextureAtlas imagePath=\"";
        const size_t at = text.str().find(key);
        ASSERT_NE(at, std::string::npos);
        const std::string page = text.str().substr(
            at + key.size(), text.str().find('"', at + key.size()) - at - key.size());
        const std::string owner = fs::path(page).stem().string();
        EXPECT_TRUE(fs::is_directory(fs::path(sourceDir) / "assets" / "art" / owner)) << page;
        if (owner != atlas) {
            EXPECT_FALSE(fs::exists(data / "atlas" / (atlas + ".ltx")));
            EXPECT_FALSE(fs::exists(data / "atlas" / (atlas + ".png")));
        }
        // Pages are upload-ready texture files; the sticker sheet, copied as a bitmap, a PNG.
        const bool bitmap = owner == "sticker";
        EXPECT_EQ(page, owner + (bitmap ? ".png" : ".ltx"));
        if (bitmap) {
            EXPECT_TRUE(eng::BitmapData::load((data / "atlas" / page).string()));
        } else {
            std::ifstream in(data / "atlas" / page, std::ios::binary);
            EXPECT_TRUE(eng::TextureFile::decode(
                {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}));
            EXPECT_FALSE(fs::exists(data / "atlas" / (owner + ".png")));
        }
    }
    EXPECT_GT(atlases, 0);
    const fs::path bitmaps = fs::path(sourceDir) / "assets" / "bitmaps";
    if (fs::is_directory(bitmaps)) {
        for (const auto& entry : fs::directory_iterator(bitmaps)) {
            if (entry.path().extension() != ".svg") continue;
            const std::string name = entry.path().stem().string();
            EXPECT_TRUE(fs::exists(data / "bitmaps" / (name + ".png"))) << name;
        }
    }
    int fonts = 0;
    for (const auto& font : fs::directory_iterator(data / "fonts")) {
        if (font.path().extension() != ".ttf") continue;
        ++fonts;
        EXPECT_GT(fs::file_size(font.path()), 100000u) << font.path();
    }
    EXPECT_GT(fonts, 0);
}

}  // namespace
