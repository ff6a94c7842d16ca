#pragma once

#include <string>
#include <vector>

#include "tools/atlas-packer/Sprite.h"

namespace atlaspack {

// Turns SVG files and folders of them into sprites sorted by name. A file's base name is the
// sprite's name; a frame template <base>.tmpl.svg gives <base>0000, <base>0001, ...
class SpriteLoader {
  public:
    explicit SpriteLoader(int threads) : _threads(threads < 1 ? 1 : threads) {}

    // Throws naming the file on unreadable input and on two sources of one name.
    std::vector<Sprite> load(const std::vector<std::string>& inputs) const;

  private:
    int _threads;
};

}  // namespace atlaspack
