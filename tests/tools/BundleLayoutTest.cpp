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

// Every atlas exists in the bundle, even before its art lands, and every bitmap source has its PNG.
TEST(BundleLayoutTest, EveryAtlasBitmapAndFontIsPacked) {
    const char* dataDir = std::getenv("LUMO_DATA_DIR");
    const char* sourceDir = std::getenv("LUMO_SOURCE_DIR");
    ASSERT_TRUE(dataDir && sourceDir);
    const fs::path data(dataDir);
    for (const char* atlas : {"commons", "game1", "game2", "game3", "icon", "deco", "char", "bg",
                              "adfree", "sticker"}) {
        SCOPED_TRACE(atlas);
        // Pages are upload-ready texture files; the sticker sheet, copied as a bitmap, a PNG.
        const bool bitmap = std::string(atlas) == "sticker";
        const std::string page = std::string(atlas) + (bitmap ? ".png" : ".ltx");
        if (bitmap) {
            EXPECT_TRUE(eng::BitmapData::load((data / "atlas" / page).string()));
        } else {
            std::ifstream in(data / "atlas" / page, std::ios::binary);
            EXPECT_TRUE(eng::TextureFile::decode(
                {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}));
            EXPECT_FALSE(fs::exists(data / "atlas" / (std::string(atlas) + ".png")));
        }
        std::ifstream xml(data / "atlas" / (std::string(atlas) + ".xml"));
        std::ostringstream text;
        text << xml.rdbuf();
        EXPECT_NE(text.str().find("<TextureAtlas imagePath=\"" + page + "\""), std::string::npos);
    }
    const fs::path bitmaps = fs::path(sourceDir) / "assets" / "bitmaps";
    if (fs::is_directory(bitmaps)) {
        for (const auto& entry : fs::directory_iterator(bitmaps)) {
            if (entry.path().extension() != ".svg") continue;
            const std::string name = entry.path().stem().string();
            EXPECT_TRUE(fs::exists(data / "bitmaps" / (name + ".png"))) << name;
        }
    }
    for (const char* font : {"Verdana.ttf", "GodoB.ttf"}) {
        EXPECT_GT(fs::file_size(data / "fonts" / font), 100000u) << font;
    }
}

}  // namespace
