/*
 * Implements a container that leaves child storage to its list and adds stage events, bounds, hit
 * tests and drawing. When the sprite is on a stage, a whole subtree is told after it is added, and
 * before it is removed, so its handlers still find it attached. Those handlers may rearrange or
 * destroy objects, so removal checks again what is left before it takes the child out.
 */
#include "engine/display/Sprite.h"

#include <algorithm>

#include "engine/display/NameIndex.h"
#include "engine/display/Stage.h"
#include "engine/render/Painter.h"

namespace eng {

namespace {
// Appends a parent before its children, each with a token that tells later whether the object
// still lives.
void collect(DisplayObject* obj, std::vector<std::pair<DisplayObject*, std::weak_ptr<void>>>& out) {
    out.emplace_back(obj, obj->lifeToken());
    if (auto* s = dynamic_cast<Sprite*>(obj))
        for (const auto& c : s->children()) collect(c.get(), out);
}

// Tells `obj` and everything below it; handlers may change the tree meanwhile.
void broadcast(DisplayObject* obj, EventType type) {
    // The list is complete before the first handler runs: objects added meanwhile are not told,
    // destroyed ones are skipped, and merely detached ones are still told.
    std::vector<std::pair<DisplayObject*, std::weak_ptr<void>>> all;
    collect(obj, all);
    for (auto& [o, life] : all)
        if (!life.expired() && o->hasEventListener(type)) o->dispatchEventWith(type);
}
}  // namespace

Sprite::Sprite() = default;

Sprite::~Sprite() = default;

DisplayObject* Sprite::addChildAt(std::unique_ptr<DisplayObject> child, int index) {
    if (!child) return nullptr;
    DisplayObject* raw = _children.insert(std::move(child), index);
    if (stage()) broadcast(raw, Event::ADDED_TO_STAGE);
    return raw;
}

std::unique_ptr<DisplayObject> Sprite::removeChild(DisplayObject* child) {
    int index = getChildIndex(child);
    return index < 0 ? nullptr : removeChildAt(index);
}

std::unique_ptr<DisplayObject> Sprite::removeChildAt(int index) {
    DisplayObject* raw = _children.at(index);
    if (!raw) return nullptr;
    if (stage()) {
        // Taken before the broadcast, since a handler may destroy this sprite and no member may be
        // touched after that.
        std::weak_ptr<void> self = lifeToken();
        broadcast(raw, Event::REMOVED_FROM_STAGE);
        if (self.expired()) return nullptr;
        index = getChildIndex(raw);  // a handler may have moved or removed it
        if (index < 0) return nullptr;
    }
    return _children.take(index);
}

void Sprite::removeChildren() {
    while (!_children.empty()) {
        std::unique_ptr<DisplayObject> child = removeChildAt(numChildren() - 1);
        // When this runs inside a handler, the child lives on until the outermost dispatch ends.
        destroyWhenIdle(std::move(child));
    }
}

void Sprite::setChildIndex(DisplayObject* child, int index) {
    _children.move(getChildIndex(child), index);
}

int Sprite::getChildIndex(const DisplayObject* child) const {
    return _children.indexOf(child);
}

DisplayObject* Sprite::getChildAt(int index) const {
    return _children.at(index);
}

DisplayObject* Sprite::getChildByName(const std::string& childName) const {
    return _children.named(childName);
}

DisplayObject* Sprite::findByName(const std::string& objName) const {
    // The search includes this sprite itself, which is skipped when it bears the same name.
    for (DisplayObject* found : NameIndex::below(*this, objName))
        if (found != this) return found;
    return nullptr;
}

bool Sprite::contains(const DisplayObject* obj) const {
    for (const DisplayObject* o = obj; o; o = o->parent())
        if (o == this) return true;
    return false;
}

Rectangle Sprite::getBounds(const DisplayObject* targetSpace) const {
    Rectangle bounds;
    bool any = false;
    for (const auto& c : children()) {
        Rectangle b = c->getBounds(targetSpace);
        // The first child's box replaces the default rectangle, so that one never enters the
        // union.
        bounds = any ? bounds.united(b) : b;
        any = true;
    }
    Matrix toTarget = getTransformationMatrix(targetSpace);
    // A sprite without children still has a place: a box of zero size at its own origin, in the
    // target's coordinates.
    if (!any) {
        Point origin = toTarget.transform({0, 0});
        bounds = {origin.x, origin.y, 0, 0};
    }
    // The clip is in own space, so it is transformed before it can cut the children's box.
    if (clipRect) bounds = bounds.intersection(toTarget.transformRect(*clipRect));
    return bounds;
}

DisplayObject* Sprite::hitTest(Point local) {
    if (!visible || !touchable) return nullptr;
    if (clipRect && !clipRect->contains(local)) return nullptr;
    return _children.hitTopDown(local, [](DisplayObject& child, Point childLocal) {
        return child.visible && child.touchable ? child.hitTest(childLocal) : nullptr;
    });
}

void Sprite::render(Painter& painter) {
    if (clipRect) painter.pushClip(*clipRect);
    // By index: a child drawn may not change the list, but an index survives if it does.
    for (int i = 0; i < numChildren(); ++i) painter.drawObject(*_children.at(i));
    if (clipRect) painter.popClip();
}

}  // namespace eng
