#include "engine/display/NameIndex.h"

#include <algorithm>
#include <unordered_map>

#include "engine/display/DisplayObject.h"
#include "engine/display/Sprite.h"

namespace eng {

namespace {

using Index = std::unordered_map<std::string, std::vector<DisplayObject*>>;

Index& index() {
    // Never destroyed: objects that outlive static destruction still leave it safely.
    static Index* all = new Index();
    return *all;
}

// Child indices from `root` down to `obj`, or empty with found = false when obj is not below.
std::vector<int> pathFrom(const DisplayObject& root, const DisplayObject& obj, bool& found) {
    std::vector<int> path;
    const DisplayObject* o = &obj;
    while (o != &root) {
        const Sprite* parent = o->parent();
        if (!parent) {
            found = false;
            return {};
        }
        path.push_back(parent->getChildIndex(o));
        o = parent;
    }
    std::reverse(path.begin(), path.end());
    found = true;
    return path;
}

}  // namespace

void NameIndex::add(DisplayObject& obj, const std::string& name) {
    if (!name.empty()) index()[name].push_back(&obj);
}

void NameIndex::remove(DisplayObject& obj, const std::string& name) {
    if (name.empty()) return;
    auto it = index().find(name);
    if (it == index().end()) return;
    std::erase(it->second, &obj);
    if (it->second.empty()) index().erase(it);
}

const std::vector<DisplayObject*>& NameIndex::named(const std::string& name) {
    static const std::vector<DisplayObject*> none;
    auto it = index().find(name);
    return it == index().end() ? none : it->second;
}

std::vector<DisplayObject*> NameIndex::below(const DisplayObject& root, const std::string& name) {
    const auto& all = named(name);
    if (all.size() == 1) {
        // The common case: one object of the name, and no order to find.
        for (const DisplayObject* o = all.front(); o; o = o->parent())
            if (o == &root) return {all.front()};
        return {};
    }
    // A depth-first walk meets a node before its children and an earlier child's subtree
    // before a later one's: the order of the paths of child indices.
    std::vector<std::pair<std::vector<int>, DisplayObject*>> found;
    for (DisplayObject* obj : all) {
        bool under = false;
        auto path = pathFrom(root, *obj, under);
        if (under) found.emplace_back(std::move(path), obj);
    }
    if (found.size() > 1) std::sort(found.begin(), found.end());
    std::vector<DisplayObject*> out;
    out.reserve(found.size());
    for (auto& f : found) out.push_back(f.second);
    return out;
}

}  // namespace eng
