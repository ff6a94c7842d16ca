/*
 * Converts a touch's stage points into an object's coordinates and walks up from its target to
 * test ancestry.
 */
#include "engine/events/Touch.h"

#include "engine/display/DisplayObject.h"
#include "engine/display/Sprite.h"

namespace eng {

Point Touch::getLocation(const DisplayObject* space) const {
    Point global{globalX, globalY};
    return space ? space->globalToLocal(global) : global;
}

Point Touch::getPreviousLocation(const DisplayObject* space) const {
    Point global{previousGlobalX, previousGlobalY};
    return space ? space->globalToLocal(global) : global;
}

Point Touch::getMovement(const DisplayObject* space) const {
    // Both ends are converted before subtracting, so the result is in the space's own units: under
    // a scale of 2, 10 stage units give 5.
    return getLocation(space) - getPreviousLocation(space);
}

bool Touch::isTouching(const DisplayObject* obj) const {
    if (!obj) return false;
    for (const DisplayObject* o = target; o; o = o->parent())
        if (o == obj) return true;
    return false;
}

}  // namespace eng
