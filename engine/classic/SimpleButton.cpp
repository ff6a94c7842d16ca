/*
 * Owns four optional display objects and shows one of them, picked by a state that is set from
 * outside. The hit area is tested but not drawn. A hit returns the button itself, so events start
 * at the button and not at the object it shows.
 */
#include "engine/classic/SimpleButton.h"

#include "engine/render/Painter.h"

namespace eng::classic {

SimpleButton::SimpleButton(std::unique_ptr<DisplayObject> upState,
                           std::unique_ptr<DisplayObject> overState,
                           std::unique_ptr<DisplayObject> downState,
                           std::unique_ptr<DisplayObject> hitTestState) {
    // The setters are used so that each state also gets its mouse input switched off in adopt().
    setUpState(std::move(upState));
    setOverState(std::move(overState));
    setDownState(std::move(downState));
    setHitTestState(std::move(hitTestState));
}

SimpleButton::~SimpleButton() = default;

void SimpleButton::setUpState(std::unique_ptr<DisplayObject> s) {
    adopt(_up, std::move(s));
}
void SimpleButton::setOverState(std::unique_ptr<DisplayObject> s) {
    adopt(_over, std::move(s));
}
void SimpleButton::setDownState(std::unique_ptr<DisplayObject> s) {
    adopt(_down, std::move(s));
}
void SimpleButton::setHitTestState(std::unique_ptr<DisplayObject> s) {
    adopt(_hit, std::move(s));
}

void SimpleButton::adopt(std::unique_ptr<DisplayObject>& slot,
                         std::unique_ptr<DisplayObject> state) {
    // States are drawn and tested by the button itself, never as targets of their own.
    if (state) state->mouseEnabled = false;
    // Destroys the previous occupant, so pointers obtained earlier from this slot's getter become
    // invalid.
    slot = std::move(state);
}

// A missing state falls through to the next calmer one: without a down state a pressed button
// shows over, and without that, up. The result is null when up is missing too.
DisplayObject* SimpleButton::currentDisplay() const {
    switch (_state) {
        case State::Down:
            if (_down) return _down.get();
            [[fallthrough]];
        case State::Over:
            if (_over) return _over.get();
            [[fallthrough]];
        case State::Up:
            break;
    }
    return _up.get();
}

Rectangle SimpleButton::localBounds() const {
    DisplayObject* shown = currentDisplay();
    return shown ? shown->bounds() : Rectangle{};
}

// The area does not depend on the current state, so a change of look cannot move the clickable
// region. The test uses the bounding rectangle, not the drawn outline.
DisplayObject* SimpleButton::hitTest(Point local) {
    if (!visible || !mouseEnabled) return nullptr;
    DisplayObject* area = _hit ? _hit.get() : _up.get();
    return area && area->bounds().contains(local) ? this : nullptr;
}

void SimpleButton::draw(Painter& painter, const ColorTransform& transform) {
    if (DisplayObject* shown = currentDisplay()) shown->render(painter, transform);
}

}  // namespace eng::classic
