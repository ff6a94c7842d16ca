#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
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

    ListenerId addEventListener(const std::string& type, Listener listener);
    void removeEventListener(const std::string& type, ListenerId id);
    void removeEventListeners(const std::string& type);
    void removeAllEventListeners();
    bool hasEventListener(const std::string& type) const;

    // Calls this object's listeners; bubbling events then rise through bubbleParent().
    void dispatchEvent(Event& event);
    void dispatchEventWith(const std::string& type, bool bubbles = false);

    // Destroys `object` now, or after the outermost running dispatch when a handler is running,
    // so code after the call that removed it still finds it alive.
    static void destroyWhenIdle(std::unique_ptr<EventDispatcher> object);

  protected:
    virtual EventDispatcher* bubbleParent() const { return nullptr; }
    void invokeListeners(Event& event);

  private:
    static void releaseDeferred();
    struct Entry {
        ListenerId id;
        std::shared_ptr<Listener> fn;  // reset when removed, so a running snapshot skips it
    };
    std::map<std::string, std::vector<Entry>> _listeners;
};

}  // namespace eng
