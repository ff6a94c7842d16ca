#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Matrix.h"
#include "engine/core/Point.h"
#include "engine/scene/TreeChanges.h"

namespace eng {

// The children of a container of either layer (Node: the layer's display object, Container: its
// container): owned, in drawing order (last on top), each pointing back at its parent. Node makes
// ChildList a friend for its `_parent`.
template <class Node, class Container>
class ChildList {
  public:
    explicit ChildList(Container& owner) : _owner(owner) {}
    ~ChildList() {
        for (auto& c : _items) c->_parent = nullptr;
        TreeChanges::note();
    }
    ChildList(const ChildList&) = delete;
    ChildList& operator=(const ChildList&) = delete;

    int size() const { return static_cast<int>(_items.size()); }
    bool empty() const { return _items.empty(); }
    const std::vector<std::unique_ptr<Node>>& items() const { return _items; }
    Node* at(int index) const {
        return index < 0 || index >= size() ? nullptr : _items[static_cast<size_t>(index)].get();
    }
    int indexOf(const Node* child) const {
        for (size_t i = 0; i < _items.size(); ++i)
            if (_items[i].get() == child) return static_cast<int>(i);
        return -1;
    }
    Node* named(const std::string& name) const {
        for (const auto& c : _items)
            if (c->name == name) return c.get();
        return nullptr;
    }

    // At `index`, clamped to the list.
    Node* insert(std::unique_ptr<Node> child, int index) {
        Node* raw = child.get();
        index = std::clamp(index, 0, size());
        raw->_parent = &_owner;
        _items.insert(_items.begin() + index, std::move(child));
        TreeChanges::note();
        return raw;
    }
    // Detached from the parent; nullptr out of range.
    std::unique_ptr<Node> take(int index) {
        if (index < 0 || index >= size()) return nullptr;
        std::unique_ptr<Node> out = std::move(_items[static_cast<size_t>(index)]);
        _items.erase(_items.begin() + index);
        out->_parent = nullptr;
        TreeChanges::note();
        return out;
    }
    void move(int from, int to) {
        if (from < 0 || from >= size()) return;
        std::unique_ptr<Node> owned = std::move(_items[static_cast<size_t>(from)]);
        _items.erase(_items.begin() + from);
        _items.insert(_items.begin() + std::clamp(to, 0, size()), std::move(owned));
        TreeChanges::note();
    }

    // The object that `hit(child, point in child's space)` finds in the topmost child that has
    // one, last child first. A child scaled to nothing covers no point (its inverse would map
    // every point to its origin).
    template <class Hit>
    Node* hitTopDown(Point local, Hit hit) const {
        for (int i = size() - 1; i >= 0; --i) {
            Node* child = _items[static_cast<size_t>(i)].get();
            const Matrix toParent = child->transformationMatrix();
            if (toParent.determinant() == 0) continue;
            if (Node* found = hit(*child, toParent.inverted().transform(local))) return found;
        }
        return nullptr;
    }

  private:
    Container& _owner;
    std::vector<std::unique_ptr<Node>> _items;
};

}  // namespace eng
