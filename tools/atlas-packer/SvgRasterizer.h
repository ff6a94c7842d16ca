#pragma once

#include <string>

#include "tools/atlas-packer/RasterImage.h"

namespace atlaspack {

// Renders an SVG document at scale 1 onto a canvas of its own width and height (px).
class SvgRasterizer {
  public:
    // `sourceName` names the document in error messages.
    static RasterImage rasterize(const std::string& svgText, const std::string& sourceName);
    static RasterImage rasterizeFile(const std::string& path);
};

}  // namespace atlaspack
