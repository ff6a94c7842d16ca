#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace eng {

class DisplayObject;
namespace classic {
class DisplayObject;
}

// JSON views of the display trees for scripts: objects by name, and the whole tree.
class SceneQuery {
  public:
    // Every object named `name` below `root` (root included), depth first, as
    // {name, layer, x, y, width, height, visible}: global bounds, and whether it and all its
    // parents are visible.
    static nlohmann::json find(const DisplayObject& root, const std::string& name,
                               nlohmann::json matches = nlohmann::json::array());
    static nlohmann::json find(const classic::DisplayObject& root, const std::string& name,
                               nlohmann::json matches = nlohmann::json::array());
    // {type, name, x, y, bounds, visible, alpha, touchable, children}.
    static nlohmann::json tree(const DisplayObject& root);
    static nlohmann::json tree(const classic::DisplayObject& root);
};

}  // namespace eng
