#include "engine/classic/Sprite.h"

#include <algorithm>

#include "engine/scene/TreeChanges.h"

namespace eng::classic {

Sprite::Sprite() = default;

Sprite::~Sprite() {
    for (auto& child : _children) child->_parent = nullptr;
    TreeChanges::note();
}

DisplayObject* Sprite::addChildAt(std::unique_ptr<DisplayObject> child, int index) {
    if (!child) return nullptr;
    if (child->_parent) {
        // Re-parenting an object someone else owns is a caller error; keep both trees intact.
        return nullptr;
    }
    index = std::clamp(index, 0, numChildren());
    child->_parent = this;
    DisplayObject* raw = child.get();
    _children.insert(_children.begin() + index, std::move(child));
    TreeChanges::note();
    return raw;
}

std::unique_ptr<DisplayObject> Sprite::removeChild(DisplayObject* child) {
    auto it = std::find_if(_children.begin(), _children.end(),
                           [child](const auto& c) { return c.get() == child; });
    if (it == _children.end()) return nullptr;
    std::unique_ptr<DisplayObject> owned = std::move(*it);
    _children.erase(it);
    owned->_parent = nullptr;
    TreeChanges::note();
    return owned;
}

void Sprite::removeChildren() {
    // Detach first, so destructors that look at their parent see none.
    auto doomed = std::move(_children);
    _children.clear();
    for (auto& child : doomed) child->_parent = nullptr;
    TreeChanges::note();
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

int Sprite::getChildIndex(const DisplayObject* child) const {
    for (int i = 0; i < numChildren(); ++i)
        if (_children[i].get() == child) return i;
    return -1;
}

Rectangle Sprite::localBounds() const {
    Rectangle all;
    for (const auto& c : _children) all = all.united(c->bounds());
    return all;
}

DisplayObject* Sprite::hitTest(Point local) {
    if (!visible || !mouseEnabled) return nullptr;
    for (int i = numChildren() - 1; i >= 0; --i) {
        DisplayObject* child = _children[i].get();
        Matrix toParent = child->transformationMatrix();
        // Scaled to nothing, it covers no point (its inverse would map every point to its origin).
        if (toParent.determinant() == 0) continue;
        if (DisplayObject* hit = child->hitTest(toParent.inverted().transform(local))) return hit;
    }
    return nullptr;
}

void Sprite::draw(Painter& painter, const ColorTransform& transform) {
    for (size_t i = 0; i < _children.size(); ++i) _children[i]->render(painter, transform);
}

}  // namespace eng::classic
