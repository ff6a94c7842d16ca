/*
 * Turns an XML list of named regions into textures that share one image. The constructor builds
 * them in full, so lookups are plain searches of a map ordered by name. A problem it finds in the
 * list throws, and no half-filled atlas is left.
 */
#include "engine/textures/TextureAtlas.h"

#include <pugixml.hpp>

#include <stdexcept>

namespace eng {

namespace {
// A missing attribute throws, but text that is not a number reads as 0.
float number(const pugi::xml_node& node, const char* attr, const std::string& name) {
    pugi::xml_attribute a = node.attribute(attr);
    if (!a) throw std::runtime_error("SubTexture \"" + name + "\" has no " + attr);
    return a.as_float();
}
}  // namespace

TextureAtlas::TextureAtlas(std::shared_ptr<Texture> texture, const std::string& xmlText)
    : _texture(std::move(texture)) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_string(xmlText.c_str());
    if (!parsed)
        throw std::runtime_error(std::string("atlas XML does not parse: ") + parsed.description());
    pugi::xml_node root = doc.child("TextureAtlas");
    if (!root) throw std::runtime_error("atlas XML has no <TextureAtlas> root");
    _imagePath = root.attribute("imagePath").as_string();
    for (pugi::xml_node sub : root.children("SubTexture")) {
        std::string name = sub.attribute("name").as_string();
        if (name.empty()) throw std::runtime_error("SubTexture without a name");
        Rectangle region{number(sub, "x", name), number(sub, "y", name), number(sub, "width", name),
                         number(sub, "height", name)};
        std::optional<Rectangle> frame;
        // Either attribute marks a trimmed picture; the frame's size must then be there, while a
        // missing offset counts as 0.
        if (sub.attribute("frameWidth") || sub.attribute("frameX"))
            frame =
                Rectangle{sub.attribute("frameX").as_float(), sub.attribute("frameY").as_float(),
                          number(sub, "frameWidth", name), number(sub, "frameHeight", name)};
        // A repeated name replaces the earlier texture.
        _textures[name] = Texture::fromTexture(_texture, region, frame);
    }
}

std::shared_ptr<Texture> TextureAtlas::getTexture(const std::string& name) const {
    auto it = _textures.find(name);
    return it == _textures.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<Texture>> TextureAtlas::getTextures(const std::string& prefix) const {
    std::vector<std::shared_ptr<Texture>> out;
    // Names that share a prefix stand together in the map: "walk_" starts at "walk_1" and stops
    // before "wave". The order is that of text, so "walk_10" comes before "walk_2". An empty
    // prefix matches the whole map.
    for (auto it = _textures.lower_bound(prefix);
         it != _textures.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it)
        out.push_back(it->second);
    return out;
}

std::vector<std::string> TextureAtlas::getNames(const std::string& prefix) const {
    std::vector<std::string> out;
    for (auto it = _textures.lower_bound(prefix);
         it != _textures.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it)
        out.push_back(it->first);
    return out;
}

}  // namespace eng
