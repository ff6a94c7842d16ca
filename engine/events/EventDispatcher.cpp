#include "engine/events/EventDispatcher.h"

#include <algorithm>

namespace eng {

namespace {
// Shared by all dispatchers, so an id is unique across them.
ListenerId gNextListenerId = 1;
int gDispatchDepth = 0;
std::vector<std::unique_ptr<EventDispatcher>>& graveyard() {
    static std::vector<std::unique_ptr<EventDispatcher>> objects;
    return objects;
}
}  // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() = default;

std::vector<EventDispatcher::OfType>::iterator EventDispatcher::find(EventType type) {
    return std::find_if(_listeners.begin(), _listeners.end(),
                        [type](const OfType& o) { return o.type == type; });
}

ListenerId EventDispatcher::addEventListener(EventType type, Listener listener) {
    ListenerId id = gNextListenerId++;
    auto it = find(type);
    bool first = it == _listeners.end();
    if (first) it = _listeners.insert(_listeners.end(), OfType{type, {}});
    // Shared ownership lets a snapshot notice a removal through an expired pointer.
    it->entries.push_back({id, std::make_shared<Listener>(std::move(listener))});
    if (first) listenersChanged(type, true);
    return id;
}

void EventDispatcher::removeEventListener(EventType type, ListenerId id) {
    auto it = find(type);
    if (it == _listeners.end()) return;
    auto& list = it->entries;
    list.erase(
        std::remove_if(list.begin(), list.end(), [id](const Entry& e) { return e.id == id; }),
        list.end());
    // A type with no entries must go, since hasEventListener only looks for the type.
    if (!list.empty()) return;
    _listeners.erase(it);
    listenersChanged(type, false);
}

void EventDispatcher::removeEventListeners(EventType type) {
    auto it = find(type);
    if (it == _listeners.end()) return;
    _listeners.erase(it);
    listenersChanged(type, false);
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<OfType> all = std::move(_listeners);
    // A moved-from vector has unspecified contents, and the hook must see no listeners left.
    _listeners.clear();
    for (const OfType& o : all) listenersChanged(o.type, false);
}

bool EventDispatcher::hasEventListener(EventType type) const {
    return std::any_of(_listeners.begin(), _listeners.end(),
                       [type](const OfType& o) { return o.type == type; });
}

void EventDispatcher::invokeListeners(Event& event) {
    auto it = find(event.type());
    if (it == _listeners.end()) return;
    event._currentTarget = this;
    if (it->entries.size() == 1) {
        // Nothing runs after it, so nothing to skip: held only so it may remove itself.
        std::shared_ptr<Listener> fn = it->entries.front().fn;
        if (fn) (*fn)(event);
        return;
    }
    // Weak snapshot: a listener removed meanwhile is skipped, one added meanwhile waits.
    std::vector<std::weak_ptr<Listener>> snapshot;
    snapshot.reserve(it->entries.size());
    for (const Entry& e : it->entries) snapshot.push_back(e.fn);
    std::weak_ptr<void> life = lifeToken();
    for (auto& weak : snapshot) {
        if (life.expired()) return;
        std::shared_ptr<Listener> fn = weak.lock();
        if (fn) (*fn)(event);
    }
}

void EventDispatcher::dispatchEvent(Event& event) {
    event._target = this;
    // Lets the same event be dispatched again after it was stopped.
    event._stopped = false;
    ++gDispatchDepth;
    if (!event.bubbles()) {
        invokeListeners(event);
    } else {
        // The chain is fixed before any handler runs, so removing an object from its parent
        // inside a handler neither breaks nor reroutes the bubbling.
        std::vector<std::pair<EventDispatcher*, std::weak_ptr<void>>> chain;
        for (EventDispatcher* d = this; d; d = d->bubbleParent())
            chain.emplace_back(d, d->lifeToken());
        for (auto& [dispatcher, life] : chain) {
            // A destroyed target would leave the event pointing at freed memory: stop there.
            if (chain.front().second.expired()) break;
            // A destroyed ancestor is skipped; those above it still get the event.
            if (life.expired()) continue;
            dispatcher->invokeListeners(event);
            if (event.stopped()) break;
        }
    }
    // A dispatch inside a handler goes from 1 to 2 and back to 1, so only the outermost releases.
    if (--gDispatchDepth == 0) releaseDeferred();
}

void EventDispatcher::dispatchEventWith(EventType type, bool bubbles) {
    Event event(type, bubbles);
    dispatchEvent(event);
}

void EventDispatcher::destroyWhenIdle(std::unique_ptr<EventDispatcher> object) {
    if (!object) return;
    if (gDispatchDepth == 0) return;  // destroyed right here
    graveyard().push_back(std::move(object));
}

void EventDispatcher::releaseDeferred() {
    // Destructors may dispatch again and bury more: keep going until nothing is left.
    while (!graveyard().empty()) {
        // Moved out first, so destructors can add to the graveyard while these are destroyed.
        auto dead = std::move(graveyard());
        graveyard().clear();
        dead.clear();
    }
}

}  // namespace eng
