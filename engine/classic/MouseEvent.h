#pragma once

#include "engine/events/Event.h"

namespace eng::classic {

class DisplayObject;

// Pointer event of the classic layer; it travels from the object under the pointer up its parents.
class MouseEvent : public Event {
  public:
    static inline const EventType CLICK{"click"};
    static inline const EventType MOUSE_DOWN{"mouseDown"};
    static inline const EventType MOUSE_UP{"mouseUp"};
    static inline const EventType ROLL_OVER{"rollOver"};
    static inline const EventType ROLL_OUT{"rollOut"};
    // A pressing finger's moves go to what it pressed, wherever the finger is; a hovering
    // pointer's to what is under it.
    static inline const EventType MOUSE_MOVE{"mouseMove"};

    MouseEvent(EventType type, DisplayObject* origin, int touchId, float stageX, float stageY)
        : Event(type), _origin(origin), _touchId(touchId), _stageX(stageX), _stageY(stageY) {}

    // The object the pointer is over (the deepest one), whichever listener receives the event.
    DisplayObject* origin() const { return _origin; }
    int touchId() const { return _touchId; }
    float stageX() const { return _stageX; }
    float stageY() const { return _stageY; }

  private:
    DisplayObject* _origin;
    int _touchId;
    float _stageX, _stageY;
};

}  // namespace eng::classic
