#pragma once

#include <string>
#include <vector>

#include "tools/atlas-packer/RasterImage.h"
#include "tools/atlas-packer/Sprite.h"

namespace atlaspack {

// A review sheet: every sprite at scale 1 on a checkerboard, its name and size under it.
class ContactSheet {
  public:
    static RasterImage render(const std::string& title, const std::vector<Sprite>& sprites);
};

}  // namespace atlaspack
