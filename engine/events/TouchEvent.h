#pragma once

#include <optional>

#include "engine/events/Event.h"
#include "engine/events/Touch.h"

namespace eng {

// One input event gives one touch event carrying exactly one touch; it bubbles from the target.
class TouchEvent : public Event {
  public:
    static inline const EventType TOUCH{"touch"};

    explicit TouchEvent(const Touch& touch) : Event(TOUCH, true), _touch(touch) {}

    const Touch& touch() const { return _touch; }
    // The touch when it is over `obj` (obj or a descendant is the target) and, if given, in
    // `phase`.
    const Touch* getTouch(const DisplayObject* obj,
                          std::optional<TouchPhase> phase = std::nullopt) const;

  private:
    Touch _touch;
};

}  // namespace eng
