/*
 * Carries one notification through a dispatch. Type and bubbling are fixed at construction, while
 * EventDispatcher, as a friend, fills in the target and current target and resets the stopped
 * flag.
 */
#pragma once

#include <string>

#include "engine/events/EventType.h"

namespace eng {

class DisplayObject;
class EventDispatcher;

class Event {
  public:
    static inline const EventType ADDED_TO_STAGE{"addedToStage"};
    static inline const EventType REMOVED_FROM_STAGE{"removedFromStage"};
    static inline const EventType ENTER_FRAME{"enterFrame"};
    static inline const EventType COMPLETE{"complete"};
    static inline const EventType TRIGGERED{"triggered"};

    explicit Event(EventType type, bool bubbles = false) : _type(type), _bubbles(bubbles) {}
    virtual ~Event() = default;

    const EventType& type() const { return _type; }
    bool bubbles() const { return _bubbles; }
    EventDispatcher* target() const { return _target; }
    EventDispatcher* currentTarget() const { return _currentTarget; }
    // Takes effect between dispatchers: the remaining listeners of the current one still run.
    void stopPropagation() { _stopped = true; }
    bool stopped() const { return _stopped; }

  private:
    friend class EventDispatcher;
    EventType _type;
    bool _bubbles;
    bool _stopped = false;
    // Not owned, and null until the event is dispatched.
    EventDispatcher* _target = nullptr;
    EventDispatcher* _currentTarget = nullptr;
};

// Per-frame event: sent to every object on the stage that listens for ENTER_FRAME.
class EnterFrameEvent : public Event {
  public:
    // Does not bubble, so parents of a listening object get nothing from its dispatch.
    explicit EnterFrameEvent(double passedTime) : Event(ENTER_FRAME), _passedTime(passedTime) {}
    double passedTime() const { return _passedTime; }

  private:
    double _passedTime;
};

}  // namespace eng
