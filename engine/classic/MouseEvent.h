#pragma once

#include "engine/events/Event.h"

namespace eng::classic {

class DisplayObject;

// Pointer event of the classic layer; it travels from the object under the pointer up its parents.
class MouseEvent : public Event {
  public:
    static constexpr const char* CLICK = "click";
    static constexpr const char* MOUSE_DOWN = "mouseDown";
    static constexpr const char* MOUSE_UP = "mouseUp";
    static constexpr const char* ROLL_OVER = "rollOver";
    static constexpr const char* ROLL_OUT = "rollOut";

    MouseEvent(std::string type, DisplayObject* origin, int touchId, float stageX, float stageY)
        : Event(std::move(type)),
          _origin(origin),
          _touchId(touchId),
          _stageX(stageX),
          _stageY(stageY) {}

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
