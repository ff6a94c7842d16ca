#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/textures/Texture.h"

namespace eng {

// Region list: <TextureAtlas imagePath=".."><SubTexture name x y width height
// [frameX frameY frameWidth frameHeight]/>...</TextureAtlas>
class TextureAtlas {
public:
    // Throws std::runtime_error naming the problem when the XML is not a region list.
    TextureAtlas(std::shared_ptr<Texture> texture, const std::string& xmlText);

    std::shared_ptr<Texture> getTexture(const std::string& name) const;  // nullptr if absent
    // Every texture whose name starts with `prefix`, sorted by name.
    std::vector<std::shared_ptr<Texture>> getTextures(const std::string& prefix = "") const;
    std::vector<std::string> getNames(const std::string& prefix = "") const;
    const std::string& imagePath() const { return _imagePath; }
    const std::shared_ptr<Texture>& texture() const { return _texture; }

private:
    std::shared_ptr<Texture> _texture;
    std::string _imagePath;
    std::map<std::string, std::shared_ptr<Texture>> _textures;  // ordered by name
};

}  // namespace eng
