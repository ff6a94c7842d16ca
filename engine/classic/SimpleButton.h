#pragma once

#include <memory>

#include "engine/classic/DisplayObject.h"

namespace eng::classic {

// A button of four display objects: up, over (hovered), down (pressed while inside) and the hit
// area (the up state when none). It sends "click" when released inside after being pressed.
class SimpleButton : public DisplayObject {
  public:
    enum class State { Up, Over, Down };

    SimpleButton(std::unique_ptr<DisplayObject> upState = nullptr,
                 std::unique_ptr<DisplayObject> overState = nullptr,
                 std::unique_ptr<DisplayObject> downState = nullptr,
                 std::unique_ptr<DisplayObject> hitTestState = nullptr);
    ~SimpleButton() override;

    void setUpState(std::unique_ptr<DisplayObject> state);
    void setOverState(std::unique_ptr<DisplayObject> state);
    void setDownState(std::unique_ptr<DisplayObject> state);
    void setHitTestState(std::unique_ptr<DisplayObject> state);
    DisplayObject* upState() const { return _up.get(); }
    DisplayObject* overState() const { return _over.get(); }
    DisplayObject* downState() const { return _down.get(); }
    DisplayObject* hitTestState() const { return _hit.get(); }

    State state() const { return _state; }
    // Set by the stage as pointers press, hover and leave.
    void setState(State state) { _state = state; }
    // The object drawn now (falls back to up when a state is missing).
    DisplayObject* currentDisplay() const;

    Rectangle localBounds() const override;
    DisplayObject* hitTest(Point local) override;

  protected:
    void draw(Painter& painter, const ColorTransform& transform) override;

  private:
    void adopt(std::unique_ptr<DisplayObject>& slot, std::unique_ptr<DisplayObject> state);
    std::unique_ptr<DisplayObject> _up, _over, _down, _hit;
    State _state = State::Up;
};

}  // namespace eng::classic
