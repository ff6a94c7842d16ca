#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/events/Event.h"
#include "engine/scene/TreeChanges.h"

namespace eng {

// The objects of one layer (Node: its display object) that listen for frames, so that a frame
// visits them and nothing else. A frame meets them in tree order (parent before children, siblings
// first to last), as a walk of the whole tree would. Node needs parent() and, on the parent,
// getChildIndex().
template <class Node>
class FrameListeners {
  public:
    static FrameListeners& layer() {
        static FrameListeners listeners;
        return listeners;
    }

    void setListening(Node& node, bool listening) {
        auto it = std::find(_nodes.begin(), _nodes.end(), &node);
        if (listening == (it != _nodes.end())) return;
        if (listening)
            _nodes.push_back(&node);
        else
            _nodes.erase(it);
        ++_changes;
    }

    // Sends one EnterFrameEvent to each listener in the tree of `root`. A listener that a handler
    // destroys or takes out of the tree before its turn is skipped; one that starts listening
    // meanwhile waits for the next frame.
    void dispatch(Node& root, double passedTime) {
        // A copy, since handlers may change the order; its buffer is kept for the next frame.
        std::vector<std::pair<Node*, std::weak_ptr<void>>> turn = std::move(_spare);
        const auto& order = ordered(root);
        turn.assign(order.begin(), order.end());
        // Every node in the order was in the tree; while no tree changes, each still is.
        const uint64_t shape = TreeChanges::count();
        for (auto& [node, life] : turn) {
            if (life.expired()) continue;
            if (TreeChanges::count() != shape && topOf(node) != &root) continue;
            EnterFrameEvent event(passedTime);
            node->dispatchEvent(event);
        }
        turn.clear();
        _spare = std::move(turn);
    }

    int size() const { return static_cast<int>(_nodes.size()); }

  private:
    static const Node* topOf(const Node* node) {
        const Node* top = node;
        while (top->parent()) top = top->parent();
        return top;
    }

    // Child indices from the root down to `node`.
    static std::vector<int> pathOf(const Node* node) {
        std::vector<int> path;
        for (const Node* o = node; o->parent(); o = o->parent())
            path.push_back(o->parent()->getChildIndex(o));
        std::reverse(path.begin(), path.end());
        return path;
    }

    const std::vector<std::pair<Node*, std::weak_ptr<void>>>& ordered(const Node& root) {
        if (_orderRoot == &root && _orderChanges == _changes && _orderTree == TreeChanges::count())
            return _order;
        std::vector<std::pair<std::vector<int>, Node*>> keyed;
        for (Node* n : _nodes)
            if (topOf(n) == &root) keyed.emplace_back(pathOf(n), n);
        std::sort(keyed.begin(), keyed.end());
        _order.clear();
        for (auto& [path, n] : keyed) _order.emplace_back(n, n->lifeToken());
        _orderRoot = &root;
        _orderChanges = _changes;
        _orderTree = TreeChanges::count();
        return _order;
    }

    std::vector<Node*> _nodes;
    uint64_t _changes = 0;
    // The last order worked out, for one root.
    std::vector<std::pair<Node*, std::weak_ptr<void>>> _order;
    std::vector<std::pair<Node*, std::weak_ptr<void>>> _spare;
    const Node* _orderRoot = nullptr;
    uint64_t _orderChanges = 0, _orderTree = 0;
};

}  // namespace eng
