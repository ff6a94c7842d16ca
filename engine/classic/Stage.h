#pragma once

#include <map>
#include <memory>

#include "engine/classic/Sprite.h"
#include "engine/events/Touch.h"

namespace eng {
class Painter;
}

namespace eng::classic {

class SimpleButton;

// Root of the classic layer, in window pixels, drawn above the GPU scene. It sees every input the
// GPU scene sees; the runtime decides separately whether the GPU scene takes input.
class Stage {
  public:
    Stage();
    ~Stage();

    Sprite& root() { return *_root; }

    // Input path shared by real events and scripts.
    void processTouch(int touchId, eng::TouchPhase phase, float windowPixelX, float windowPixelY,
                      double t);
    // Called by the runtime after painter.beginPixelSpace().
    void render(eng::Painter& painter);
    // Sends ENTER_FRAME to every object of the layer that listens for it.
    void advanceTime(double dt);

    // Topmost mouse-enabled object under a window pixel, or nullptr.
    DisplayObject* hitTest(float windowPixelX, float windowPixelY);

  private:
    struct Pointer;
    // Up, over or down from the pointers now pressing or hovering.
    void refreshButton(SimpleButton& button);
    std::unique_ptr<Sprite> _root;
    std::map<int, std::unique_ptr<Pointer>> _pointers;  // by touch id, pressed or hovering
};

}  // namespace eng::classic
