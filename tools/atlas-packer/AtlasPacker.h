#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/atlas-packer/RasterImage.h"
#include "tools/atlas-packer/Sprite.h"

namespace atlaspack {

struct AtlasRegion {
    std::string name;
    PixelRect rect;                  // on the page
    std::optional<PixelRect> frame;  // frameX, frameY (<= 0), frameWidth, frameHeight when trimmed
};

struct PackedAtlas {
    RasterImage page;
    std::vector<AtlasRegion> regions;  // sorted by name
};

// Packs sprites into one page and writes the page and its region list.
class AtlasPacker {
  public:
    struct Options {
        int padding = 2;
        int maxPageSize = 2048;
        bool trim = false;
    };

    explicit AtlasPacker(Options options) : _options(options) {}

    // Throws, naming `atlasName` and the sizes, when the sprites do not fit.
    PackedAtlas pack(const std::string& atlasName, const std::vector<Sprite>& sprites) const;

    // The page as a PNG, or as the game's upload-ready texture file (.ltx: premultiplied,
    // compressed, smaller than the PNG and far quicker to load).
    enum class PageFormat { Png, Texture };

    static std::string regionXml(const PackedAtlas& atlas, const std::string& imagePath);
    // Writes <outDir>/<atlasName>.png (or .ltx) and .xml.
    static void write(const PackedAtlas& atlas, const std::string& atlasName,
                      const std::string& outDir, PageFormat format = PageFormat::Png);

  private:
    Options _options;
};

}  // namespace atlaspack
