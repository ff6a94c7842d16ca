/*
 * Checks how a TextureAtlas turns its XML region list into named textures. The cases cover trimmed
 * frames, lookup by name and prefix, atlases with no image or a scaled one, and the errors for bad
 * lists. The XML is inline and the images are blank, since only sizes, regions and names are
 * compared.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/textures/TextureAtlas.h"

using namespace eng;

namespace {

TEST(Atlas, TrimmedFramesKeepTheirFullSizeAndNamesSortByPrefix) {
    const char* xml = R"(<TextureAtlas imagePath="sheet.png">
      <SubTexture name="walk0001" x="10" y="0" width="6" height="5" frameX="-3" frameY="-1" frameWidth="12" frameHeight="8"/>
      <SubTexture name="walk0000" x="0" y="0" width="10" height="10"/>
      <SubTexture name="walker" x="0" y="10" width="4" height="4"/>
      <SubTexture name="idle0000" x="4" y="10" width="4" height="4"/>
    </TextureAtlas>)";
    TextureAtlas atlas(Texture::fromBitmapData(BitmapData(32, 32)), xml);
    EXPECT_EQ(atlas.imagePath(), "sheet.png");

    auto trimmed = atlas.getTexture("walk0001");
    ASSERT_TRUE(trimmed);
    EXPECT_FLOAT_EQ(trimmed->width(), 12);
    EXPECT_FLOAT_EQ(trimmed->height(), 8);
    // The region is the 6 x 5 part stored in the sheet, while width and height report the
    // untrimmed 12 x 8.
    EXPECT_EQ(trimmed->region(), (Rectangle{10, 0, 6, 5}));
    // The negative offset puts the stored part 3 right and 1 down in the frame, leaving 12 - 3 - 6
    // = 3 empty columns on the right and 8 - 1 - 5 = 2 rows below.
    EXPECT_EQ(*trimmed->frame(), (Rectangle{-3, -1, 12, 8}));
    EXPECT_FALSE(atlas.getTexture("walk0000")->frame());
    EXPECT_EQ(atlas.getTexture("missing"), nullptr);

    // The XML lists walk0001 first, so the order has to come from sorting; "walker" is last
    // because digits sort before letters.
    EXPECT_EQ(atlas.getNames("walk"), (std::vector<std::string>{"walk0000", "walk0001", "walker"}));
    auto frames = atlas.getTextures("walk0");
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1], trimmed);
    EXPECT_EQ(atlas.getNames().size(), 4u);
}

TEST(Atlas, SizesWithoutAnImageAndScaledBases) {
    TextureAtlas bare(
        nullptr,
        R"(<TextureAtlas><SubTexture name="x" x="0" y="0" width="7" height="3"/></TextureAtlas>)");
    EXPECT_FLOAT_EQ(bare.getTexture("x")->width(), 7);
    // A base at two pixels per unit measures in units.
    TextureAtlas hd(
        Texture::fromBitmapData(BitmapData(32, 32), false, 2),
        R"(<TextureAtlas><SubTexture name="x" x="0" y="0" width="8" height="6"/></TextureAtlas>)");
    EXPECT_FLOAT_EQ(hd.getTexture("x")->width(), 8);
    // The region counts pixels of the base: 8 x 6 units at scale 2 are 16 x 12.
    EXPECT_EQ(hd.getTexture("x")->region(), (Rectangle{0, 0, 16, 12}));
}

TEST(Atlas, MalformedRegionListsNameTheProblem) {
    struct Case {
        const char* xml;
        const char* mentions;
    };
    const Case cases[] = {
        {"<TextureAtlas><SubTexture", "parse"},
        {"<Atlas/>", "TextureAtlas"},
        {R"(<TextureAtlas><SubTexture x="0" y="0" width="1" height="1"/></TextureAtlas>)", "name"},
        {R"(<TextureAtlas><SubTexture name="n" x="0" y="0" height="1"/></TextureAtlas>)", "width"},
    };
    // Reaching the line after the constructor is itself a failure, and the message must contain
    // the word given for its case.
    for (const Case& c : cases) {
        try {
            TextureAtlas atlas(nullptr, c.xml);
            ADD_FAILURE() << "accepted: " << c.xml;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
}

}  // namespace
