/*
 * Packs a list of sprites into one page image and describes where each landed as XML. pack() picks
 * a crop per sprite, has RectPacker place the crops, then copies the pixels over; sprites, crops
 * and places are linked by index alone, so their order must stay the same throughout. regionXml()
 * turns the result into text, and write() saves page and XML side by side. Sprites that do not fit
 * end in a std::runtime_error before a page is allocated.
 */
#include "tools/atlas-packer/AtlasPacker.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "tools/atlas-packer/RectPacker.h"

namespace atlaspack {
namespace {

// Works character by character, so the & of an inserted entity is never escaped again: a&b becomes
// a&amp;b. Apostrophes pass through, which suits the double-quoted attributes built in
// regionXml().
std::string escapeXml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace

PackedAtlas AtlasPacker::pack(const std::string& atlasName,
                              const std::vector<Sprite>& sprites) const {
    std::vector<PixelRect> crops;
    crops.reserve(sprites.size());
    // Used only in the error text below. It is 64-bit because 512 crops of 2048 x 2048 already
    // exceed a 32-bit int.
    long long area = 0;
    for (const Sprite& sprite : sprites) {
        const PixelRect whole{0, 0, sprite.image.width(), sprite.image.height()};
        crops.push_back(_options.trim ? sprite.image.opaqueBounds() : whole);
        area += (long long)crops.back().width * crops.back().height;
        // Padding counts on both sides, so with the defaults the longest side accepted is 2048 - 4
        // = 2044. Testing here lets the error name the one sprite at fault.
        if (crops.back().width + 2 * _options.padding > _options.maxPageSize ||
            crops.back().height + 2 * _options.padding > _options.maxPageSize) {
            throw std::runtime_error("atlas " + atlasName + ": " + sprite.name + " (" +
                                     std::to_string(crops.back().width) + " x " +
                                     std::to_string(crops.back().height) + ") is larger than a " +
                                     std::to_string(_options.maxPageSize) + " x " +
                                     std::to_string(_options.maxPageSize) + " page");
        }
    }
    const auto page = RectPacker(_options.padding, _options.maxPageSize).pack(crops);
    // Each crop fits a page alone by now, so an empty result concerns the set as a whole.
    if (!page) {
        throw std::runtime_error(
            "atlas " + atlasName + " does not fit in " + std::to_string(_options.maxPageSize) +
            " x " + std::to_string(_options.maxPageSize) + ": " + std::to_string(sprites.size()) +
            " textures, " + std::to_string(area) + " px; split it or shrink the art");
    }
    PackedAtlas atlas{RasterImage(page->width, page->height), {}};
    for (size_t i = 0; i < sprites.size(); ++i) {
        const PixelRect& crop = crops[i];
        const PixelRect& place = page->places[i];
        atlas.page.copyFrom(sprites[i].image, crop, place.x, place.y);
        AtlasRegion region{sprites[i].name, place, std::nullopt};
        const int width = sprites[i].image.width(), height = sprites[i].image.height();
        // The frame restores the untrimmed size: a crop at 5, 3 out of a 32 x 32 sprite gives the
        // frame -5, -3, 32, 32. A crop equal to the whole image gets none.
        if (crop != PixelRect{0, 0, width, height}) {
            region.frame = PixelRect{-crop.x, -crop.y, width, height};
        }
        // Regions keep the input order, so they are sorted by name only if the sprites were.
        atlas.regions.push_back(std::move(region));
    }
    return atlas;
}

std::string AtlasPacker::regionXml(const PackedAtlas& atlas, const std::string& imagePath) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TextureAtlas imagePath=\"" +
                      escapeXml(imagePath) + "\">\n";
    for (const AtlasRegion& r : atlas.regions) {
        xml += "  <SubTexture name=\"" + escapeXml(r.name) + "\" x=\"" + std::to_string(r.rect.x) +
               "\" y=\"" + std::to_string(r.rect.y) + "\" width=\"" + std::to_string(r.rect.width) +
               "\" height=\"" + std::to_string(r.rect.height) + "\"";
        if (r.frame) {
            xml += " frameX=\"" + std::to_string(r.frame->x) + "\" frameY=\"" +
                   std::to_string(r.frame->y) + "\" frameWidth=\"" +
                   std::to_string(r.frame->width) + "\" frameHeight=\"" +
                   std::to_string(r.frame->height) + "\"";
        }
        xml += "/>\n";
    }
    xml += "</TextureAtlas>\n";
    return xml;
}

void AtlasPacker::write(const PackedAtlas& atlas, const std::string& atlasName,
                        const std::string& outDir, PageFormat format) {
    std::filesystem::create_directories(outDir);
    const std::string base = (std::filesystem::path(outDir) / atlasName).string();
    // The XML refers to the image by bare file name, without outDir, so the two files can be moved
    // together.
    const std::string image = atlasName + (format == PageFormat::Png ? ".png" : ".ltx");
    if (format == PageFormat::Png)
        atlas.page.writePng(base + ".png");
    else
        atlas.page.writeTexture(base + ".ltx");
    // Binary mode keeps line ends as \n on every platform.
    std::ofstream xml(base + ".xml", std::ios::binary);
    xml << regionXml(atlas, image);
    if (!xml) throw std::runtime_error("cannot write " + base + ".xml");
}

}  // namespace atlaspack
