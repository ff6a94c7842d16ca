#pragma once

#include <cstdint>
#include <map>

#include "engine/display/Sprite.h"
#include "engine/events/Touch.h"

namespace eng {

// Root of the GPU scene in design units, stretched over the viewport independently in x and y.
// Touches arrive here (already in stage coordinates) and are bound to their target at Began.
class Stage : public Sprite {
  public:
    Stage(float stageWidth = 480, float stageHeight = 800);

    float stageWidth() const { return _stageWidth; }
    float stageHeight() const { return _stageHeight; }
    void setStageSize(float w, float h);

    // Viewport in window pixels. Its origin may be moved (a safe-area offset).
    Rectangle viewport() const { return _viewport; }
    void setViewport(const Rectangle& vp) { _viewport = vp; }
    Point windowToStage(Point windowPixel) const;

    // Input path shared by real events and scripts. Coordinates are stage units.
    void processTouch(int touchId, TouchPhase phase, float stageX, float stageY, double timestamp);
    // Ends every live touch with Cancelled (the window lost them).
    void cancelTouches(double timestamp);
    int activeTouchCount() const { return static_cast<int>(_touches.size()); }
    // Touch events of any phase so far: what waits for the player's hand can tell it moved.
    uint64_t touchEventCount() const { return _touchEvents; }

    // Sends ENTER_FRAME to every object on the stage that listens for it.
    void advanceTime(double passedTime);

    // Stage space is global space: the stage's own transform is ignored.
    Rectangle getBounds(const DisplayObject* targetSpace) const override;

  private:
    float _stageWidth, _stageHeight;
    Rectangle _viewport;
    std::map<int, Touch> _touches;  // live touches by id
    std::map<int, std::weak_ptr<void>> _targetLife;
    uint64_t _touchEvents = 0;
};

}  // namespace eng
