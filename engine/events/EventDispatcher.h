#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Lifetime.h"
#include "engine/events/Event.h"

namespace eng {

using ListenerId = uint64_t;
using Listener = std::function<void(Event&)>;

// Listeners may be added or removed (even their own) while an event is being dispatched: a listener
// removed during dispatch is not called afterwards; one added during dispatch waits for the next
// event.
class EventDispatcher : public Lifetime {
  public:
    EventDispatcher();
    virtual ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    ListenerId addEventListener(EventType type, Listener listener);
    void removeEventListener(EventType type, ListenerId id);
    void removeEventListeners(EventType type);
    void removeAllEventListeners();
    bool hasEventListener(EventType type) const;

    // Calls this object's listeners; bubbling events then rise through bubbleParent().
    void dispatchEvent(Event& event);
    void dispatchEventWith(EventType type, bool bubbles = false);

    // Destroys `object` now, or after the outermost running dispatch when a handler is running,
    // so code after the call that removed it still finds it alive.
    static void destroyWhenIdle(std::unique_ptr<EventDispatcher> object);

  protected:
    virtual EventDispatcher* bubbleParent() const { return nullptr; }
    void invokeListeners(Event& event);
    // Told when this object starts (`listening`) or stops listening for a type at all.
    virtual void listenersChanged(EventType /*type*/, bool /*listening*/) {}

  private:
    static void releaseDeferred();
    struct Entry {
        ListenerId id;
        std::shared_ptr<Listener> fn;  // reset when removed, so a running snapshot skips it
    };
    struct OfType {
        EventType type;
        std::vector<Entry> entries;
    };
    std::vector<OfType>::iterator find(EventType type);
    // Few types per object: a short list searched by number beats a map.
    std::vector<OfType> _listeners;
};

}  // namespace eng
