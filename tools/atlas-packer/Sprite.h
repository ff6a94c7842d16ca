#pragma once

#include <string>

#include "tools/atlas-packer/RasterImage.h"

namespace atlaspack {

// One texture frame before packing: its name and its untrimmed pixels.
struct Sprite {
    std::string name;
    RasterImage image;
};

}  // namespace atlaspack
