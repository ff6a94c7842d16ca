/*
 * Turns two kinds of display tree, the scene's and the classic layer's, into JSON that describes
 * what they hold. A search by name adds one flat record per hit to a list handed in by the caller,
 * so hits from both trees can share one list, told apart by their "layer" value. A dump instead
 * nests each object's children inside its own node. Both read the objects through const references
 * and share the same rounding and rectangle helpers.
 */
#include "engine/runner/SceneQuery.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/classic/DisplayObject.h"
#include "engine/classic/Sprite.h"
#include "engine/display/DisplayObject.h"
#include "engine/display/NameIndex.h"
#include "engine/display/Sprite.h"

namespace eng {

namespace {

// typeid sees the object's dynamic type through the reference, so a subclass reports its own name.
// When demangling fails, the mangled name is returned.
template <class T>
std::string typeName(const T& object) {
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, hence std::free as the deleter. The text is
    // copied into the returned string before the buffer goes.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(object).name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : typeid(object).name();
}

// Two decimals keep dumps readable and stable.
double round2(float v) {
    // Works in double because JSON stores doubles: 0.1f widens to 0.10000000149, scales and rounds
    // to 10, and comes out as 0.1.
    return std::round(static_cast<double>(v) * 100.0) / 100.0;
}

nlohmann::json rectJson(const Rectangle& r) {
    return {{"x", round2(r.x)},
            {"y", round2(r.y)},
            {"width", round2(r.width)},
            {"height", round2(r.height)}};
}

// An object counts as shown only if it and all its ancestors are visible; alpha and position play
// no part.
bool shown(const DisplayObject& o) {
    for (const DisplayObject* p = &o; p; p = p->parent())
        if (!p->visible) return false;
    return true;
}

bool shown(const classic::DisplayObject& o) {
    for (const classic::DisplayObject* p = &o; p; p = p->parent())
        if (!p->visible) return false;
    return true;
}

Rectangle globalBounds(const classic::DisplayObject& o) {
    return o.globalMatrix().transformRect(o.localBounds());
}

nlohmann::json match(const std::string& layer, const std::string& name, const Rectangle& r,
                     bool visible) {
    nlohmann::json m = rectJson(r);
    m["name"] = name;
    m["layer"] = layer;
    m["visible"] = visible;
    return m;
}

}  // namespace

nlohmann::json SceneQuery::find(const DisplayObject& root, const std::string& name,
                                nlohmann::json matches) {
    for (const DisplayObject* obj : NameIndex::below(root, name))
        matches.push_back(match("scene", name, obj->getBounds(nullptr), shown(*obj)));
    return matches;
}

// Depth first, parent before children, with `root` itself tested too.
nlohmann::json SceneQuery::find(const classic::DisplayObject& root, const std::string& name,
                                nlohmann::json matches) {
    if (root.name == name)
        matches.push_back(match("classic", name, globalBounds(root), shown(root)));
    // The list is moved into each recursive call and taken back from its result, which avoids
    // copying it per child.
    if (auto* sprite = dynamic_cast<const classic::Sprite*>(&root))
        for (const auto& child : sprite->children())
            matches = find(*child, name, std::move(matches));
    return matches;
}

// "visible" here is the object's own flag, unlike in find, where hidden ancestors count.
nlohmann::json SceneQuery::tree(const DisplayObject& root) {
    nlohmann::json node = {{"type", typeName(root)},
                           {"name", root.name.str()},
                           {"x", round2(root.x)},
                           {"y", round2(root.y)},
                           {"bounds", rectJson(root.getBounds(nullptr))},
                           {"visible", root.visible},
                           {"alpha", round2(root.alpha)},
                           {"touchable", root.touchable}};
    if (auto* sprite = dynamic_cast<const Sprite*>(&root)) {
        // Starts as an explicit array so that an empty sprite gives [] rather than null; objects
        // that aren't sprites have no "children" key.
        nlohmann::json children = nlohmann::json::array();
        for (const auto& child : sprite->children()) children.push_back(tree(*child));
        node["children"] = std::move(children);
    }
    return node;
}

// "x" and "y" are the object's own fields, while "bounds" has gone through its global matrix, so
// the two can differ.
nlohmann::json SceneQuery::tree(const classic::DisplayObject& root) {
    nlohmann::json node = {{"type", typeName(root)},
                           {"name", root.name},
                           {"x", round2(root.x)},
                           {"y", round2(root.y)},
                           {"bounds", rectJson(globalBounds(root))},
                           {"visible", root.visible},
                           {"alpha", round2(root.alpha)},
                           {"mouseEnabled", root.mouseEnabled}};
    if (auto* sprite = dynamic_cast<const classic::Sprite*>(&root)) {
        nlohmann::json children = nlohmann::json::array();
        for (const auto& child : sprite->children()) children.push_back(tree(*child));
        node["children"] = std::move(children);
    }
    return node;
}

}  // namespace eng
