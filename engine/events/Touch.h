#pragma once

#include "engine/core/Point.h"

namespace eng {

class DisplayObject;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// One finger (or the mouse) at one event. Locations are kept in stage coordinates.
class Touch {
  public:
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    float globalX = 0;
    float globalY = 0;
    float previousGlobalX = 0;
    float previousGlobalY = 0;
    double timestamp = 0;
    DisplayObject* target = nullptr;  // bound at Began, kept until Ended

    Point getLocation(const DisplayObject* space) const;
    Point getPreviousLocation(const DisplayObject* space) const;
    // Movement since this finger's previous event, in `space`'s coordinates.
    Point getMovement(const DisplayObject* space) const;
    // True when `obj` is the target or one of its ancestors.
    bool isTouching(const DisplayObject* obj) const;
};

}  // namespace eng
