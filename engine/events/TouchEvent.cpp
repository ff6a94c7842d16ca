/*
 * Filters the event's one touch; a null object or an absent phase skips that test.
 */
#include "engine/events/TouchEvent.h"

namespace eng {

const Touch* TouchEvent::getTouch(const DisplayObject* obj, std::optional<TouchPhase> phase) const {
    if (obj && !_touch.isTouching(obj)) return nullptr;
    if (phase && _touch.phase != *phase) return nullptr;
    return &_touch;
}

}  // namespace eng
