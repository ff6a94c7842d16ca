#include "engine/display/Sprite.h"

#include <algorithm>

#include "engine/display/Stage.h"
#include "engine/render/Painter.h"
#include "engine/scene/TreeChanges.h"

namespace eng {

namespace {
void collect(DisplayObject* obj, std::vector<std::pair<DisplayObject*, std::weak_ptr<void>>>& out) {
    out.emplace_back(obj, obj->lifeToken());
    if (auto* s = dynamic_cast<Sprite*>(obj))
        for (const auto& c : s->children()) collect(c.get(), out);
}

// Tells `obj` and everything below it; handlers may change the tree meanwhile.
void broadcast(DisplayObject* obj, EventType type) {
    std::vector<std::pair<DisplayObject*, std::weak_ptr<void>>> all;
    collect(obj, all);
    for (auto& [o, life] : all)
        if (!life.expired() && o->hasEventListener(type)) o->dispatchEventWith(type);
}
}  // namespace

Sprite::Sprite() = default;

Sprite::~Sprite() {
    for (auto& c : _children) c->_parent = nullptr;
    TreeChanges::note();
}

DisplayObject* Sprite::addChildAt(std::unique_ptr<DisplayObject> child, int index) {
    if (!child) return nullptr;
    DisplayObject* raw = child.get();
    index = std::clamp(index, 0, numChildren());
    raw->_parent = this;
    _children.insert(_children.begin() + index, std::move(child));
    TreeChanges::note();
    if (stage()) broadcast(raw, Event::ADDED_TO_STAGE);
    return raw;
}

std::unique_ptr<DisplayObject> Sprite::removeChild(DisplayObject* child) {
    int index = getChildIndex(child);
    return index < 0 ? nullptr : removeChildAt(index);
}

std::unique_ptr<DisplayObject> Sprite::removeChildAt(int index) {
    if (index < 0 || index >= numChildren()) return nullptr;
    DisplayObject* raw = _children[index].get();
    if (stage()) {
        std::weak_ptr<void> self = lifeToken();
        broadcast(raw, Event::REMOVED_FROM_STAGE);
        if (self.expired()) return nullptr;
        index = getChildIndex(raw);  // a handler may have moved or removed it
        if (index < 0) return nullptr;
    }
    std::unique_ptr<DisplayObject> out = std::move(_children[index]);
    _children.erase(_children.begin() + index);
    out->_parent = nullptr;
    TreeChanges::note();
    return out;
}

void Sprite::removeChildren() {
    while (!_children.empty()) {
        std::unique_ptr<DisplayObject> child = removeChildAt(numChildren() - 1);
        destroyWhenIdle(std::move(child));
    }
}

void Sprite::setChildIndex(DisplayObject* child, int index) {
    int old = getChildIndex(child);
    if (old < 0) return;
    std::unique_ptr<DisplayObject> owned = std::move(_children[old]);
    _children.erase(_children.begin() + old);
    index = std::clamp(index, 0, numChildren());
    _children.insert(_children.begin() + index, std::move(owned));
    TreeChanges::note();
}

int Sprite::getChildIndex(const DisplayObject* child) const {
    for (size_t i = 0; i < _children.size(); ++i)
        if (_children[i].get() == child) return static_cast<int>(i);
    return -1;
}

DisplayObject* Sprite::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return _children[index].get();
}

DisplayObject* Sprite::getChildByName(const std::string& childName) const {
    for (const auto& c : _children)
        if (c->name == childName) return c.get();
    return nullptr;
}

DisplayObject* Sprite::findByName(const std::string& objName) const {
    for (const auto& c : _children) {
        if (c->name == objName) return c.get();
        if (auto* s = dynamic_cast<const Sprite*>(c.get()))
            if (DisplayObject* found = s->findByName(objName)) return found;
    }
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
    for (const auto& c : _children) {
        Rectangle b = c->getBounds(targetSpace);
        bounds = any ? bounds.united(b) : b;
        any = true;
    }
    Matrix toTarget = getTransformationMatrix(targetSpace);
    if (!any) {
        Point origin = toTarget.transform({0, 0});
        bounds = {origin.x, origin.y, 0, 0};
    }
    if (clipRect) bounds = bounds.intersection(toTarget.transformRect(*clipRect));
    return bounds;
}

DisplayObject* Sprite::hitTest(Point local) {
    if (!visible || !touchable) return nullptr;
    if (clipRect && !clipRect->contains(local)) return nullptr;
    for (int i = numChildren() - 1; i >= 0; --i) {
        DisplayObject* child = _children[i].get();
        if (!child->visible || !child->touchable) continue;
        Matrix toParent = child->transformationMatrix();
        // Scaled to nothing, it covers no point (its inverse would map every point to its origin).
        if (toParent.determinant() == 0) continue;
        Point childLocal = toParent.inverted().transform(local);
        if (DisplayObject* hit = child->hitTest(childLocal)) return hit;
    }
    return nullptr;
}

void Sprite::render(Painter& painter) {
    if (clipRect) painter.pushClip(*clipRect);
    for (size_t i = 0; i < _children.size(); ++i) painter.drawObject(*_children[i]);
    if (clipRect) painter.popClip();
}

}  // namespace eng
