/*
 * Implements a container whose bounds, hit test and drawing are built from those of its children,
 * which may be containers themselves. Storage, order and lookup are left to the child list.
 */
#include "engine/classic/Sprite.h"

namespace eng::classic {

Sprite::Sprite() = default;

Sprite::~Sprite() = default;

DisplayObject* Sprite::addChildAt(std::unique_ptr<DisplayObject> child, int index) {
    // Re-parenting an object someone else owns is a caller error; keep both trees intact.
    if (!child || child->_parent) return nullptr;
    return _children.insert(std::move(child), index);
}

std::unique_ptr<DisplayObject> Sprite::removeChild(DisplayObject* child) {
    // Ownership moves to the caller, who keeps the child alive or lets it be destroyed.
    return _children.take(_children.indexOf(child));
}

void Sprite::removeChildren() {
    // Detach all first, so destructors that look at their parent see none.
    std::vector<std::unique_ptr<DisplayObject>> doomed;
    while (!_children.empty()) doomed.push_back(_children.take(0));
}

DisplayObject* Sprite::getChildAt(int index) const {
    return _children.at(index);
}

DisplayObject* Sprite::getChildByName(const std::string& childName) const {
    return _children.named(childName);
}

int Sprite::getChildIndex(const DisplayObject* child) const {
    return _children.indexOf(child);
}

// Children with empty bounds add nothing, and a sprite without children has empty bounds.
Rectangle Sprite::localBounds() const {
    Rectangle all;
    for (const auto& c : children()) all = all.united(c->bounds());
    return all;
}

DisplayObject* Sprite::hitTest(Point local) {
    // Hiding or disabling a container shuts its whole subtree off from the pointer.
    if (!visible || !mouseEnabled) return nullptr;
    return _children.hitTopDown(
        local, [](DisplayObject& child, Point childLocal) { return child.hitTest(childLocal); });
}

void Sprite::draw(Painter& painter, const ColorTransform& transform) {
    // The count is read again at each step, so the index stays within a list that shrinks during
    // rendering.
    for (int i = 0; i < numChildren(); ++i) _children.at(i)->render(painter, transform);
}

}  // namespace eng::classic
