/*
 * Holds one program-wide map from each name to the objects bearing it, as plain pointers it does
 * not own, so an object must be removed under the name it was added with before it dies. A name's
 * list is in order of naming, not tree order. A search below a root therefore filters that list by
 * parent chain, then sorts it by tree position.
 */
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

int depthOf(const DisplayObject* o) {
    int depth = 0;
    for (; o->parent(); o = o->parent()) ++depth;
    return depth;
}

bool under(const DisplayObject& obj, const DisplayObject& root) {
    for (const DisplayObject* o = &obj; o; o = o->parent())
        if (o == &root) return true;
    return false;
}

}  // namespace

void NameIndex::add(DisplayObject& obj, const std::string& name) {
    if (!name.empty()) index()[name].push_back(&obj);
}

void NameIndex::remove(DisplayObject& obj, const std::string& name) {
    if (name.empty()) return;
    auto it = index().find(name);
    if (it == index().end()) return;
    // The entry goes with its last object, so names no longer in use do not pile up.
    std::erase(it->second, &obj);
    if (it->second.empty()) index().erase(it);
}

const std::vector<DisplayObject*>& NameIndex::named(const std::string& name) {
    // A shared empty list lets a miss return a reference without inserting the name.
    static const std::vector<DisplayObject*> none;
    auto it = index().find(name);
    return it == index().end() ? none : it->second;
}

bool NameIndex::precedes(const DisplayObject& a, const DisplayObject& b) {
    const DisplayObject* x = &a;
    const DisplayObject* y = &b;
    int dx = depthOf(x);
    int dy = depthOf(y);
    // The deeper side climbs until both are level: with depths 3 and 1, x rises two parents and y
    // stays.
    for (; dx > dy; --dx) x = x->parent();
    for (; dy > dx; --dy) y = y->parent();
    // One holds the other: the holder comes first.
    if (x == y) return x == &a && &a != &b;
    // Level nodes in separate trees run out of parents together, so this also ends there, with
    // both parents null.
    while (x->parent() != y->parent()) {
        x = x->parent();
        y = y->parent();
    }
    const Sprite* common = x->parent();
    if (!common) return false;  // separate trees
    // Siblings: the earlier child's subtree comes first.
    for (const auto& child : common->children()) {
        if (child.get() == x) return true;
        if (child.get() == y) return false;
    }
    return false;
}

std::vector<DisplayObject*> NameIndex::below(const DisplayObject& root, const std::string& name) {
    std::vector<DisplayObject*> out;
    for (DisplayObject* obj : named(name))
        if (under(*obj, root)) out.push_back(obj);
    if (out.size() > 1)
        std::sort(out.begin(), out.end(),
                  [](const DisplayObject* a, const DisplayObject* b) { return precedes(*a, *b); });
    return out;
}

}  // namespace eng
