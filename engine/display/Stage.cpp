/*
 * Feeds touches to display objects and converts window pixels to stage units. Began finds the
 * target by hit test and stores it with a life token under the finger's id. Later phases reuse
 * that pair, so a drag stays with the object it started on wherever the finger goes, until Ended
 * or Cancelled drops it.
 */
#include "engine/display/Stage.h"

#include <vector>

#include "engine/events/TouchEvent.h"
#include "engine/scene/FrameListeners.h"

namespace eng {

Stage::Stage(float stageWidth, float stageHeight)
    : _stageWidth(stageWidth), _stageHeight(stageHeight), _viewport{0, 0, stageWidth, stageHeight} {
    _isStage = true;
}

void Stage::setStageSize(float w, float h) {
    _stageWidth = w;
    _stageHeight = h;
}

Point Stage::windowToStage(Point windowPixel) const {
    if (_viewport.isEmpty()) return windowPixel;
    // With a 480 wide stage and a viewport 960 wide at x 100, pixel 580 gives (580 - 100) * 480 /
    // 960 = 240.
    return {(windowPixel.x - _viewport.x) * _stageWidth / _viewport.width,
            (windowPixel.y - _viewport.y) * _stageHeight / _viewport.height};
}

void Stage::processTouch(int touchId, TouchPhase phase, float stageX, float stageY,
                         double timestamp) {
    ++_touchEvents;
    Touch touch;
    std::weak_ptr<void> life;
    if (phase == TouchPhase::Began) {
        // A finger's slot is never reused before it ended: a second Began replaces it.
        touch.id = touchId;
        touch.previousGlobalX = stageX;
        touch.previousGlobalY = stageY;
        touch.target = hitTest({stageX, stageY});
        // A touch that hits no child but lies within the stage goes to the stage itself.
        if (!touch.target && visible && touchable &&
            Rectangle{0, 0, _stageWidth, _stageHeight}.contains({stageX, stageY}))
            touch.target = this;
        if (touch.target) life = touch.target->lifeToken();
    } else {
        auto it = _touches.find(touchId);
        if (it == _touches.end()) return;  // a move or end without a bound begin
        touch = it->second;
        touch.previousGlobalX = touch.globalX;
        touch.previousGlobalY = touch.globalY;
        life = _targetLife[touchId];
    }
    touch.phase = phase;
    touch.globalX = stageX;
    touch.globalY = stageY;
    touch.timestamp = timestamp;
    // The maps are brought up to date before the dispatch, so a handler that asks for the active
    // touches finds this one already counted or gone.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        _touches.erase(touchId);
        _targetLife.erase(touchId);
    } else {
        _touches[touchId] = touch;
        _targetLife[touchId] = life;
    }
    // A finger whose target has died stays tracked until it ends, but sends no event.
    if (!touch.target || life.expired()) return;
    TouchEvent event(touch);
    touch.target->dispatchEvent(event);
}

void Stage::cancelTouches(double timestamp) {
    // Works on a copy because each Cancelled erases its entry from _touches.
    std::vector<Touch> live;
    for (auto& [id, t] : _touches) live.push_back(t);
    for (const Touch& t : live)
        processTouch(t.id, TouchPhase::Cancelled, t.globalX, t.globalY, timestamp);
}

void Stage::advanceTime(double passedTime) {
    FrameListeners<DisplayObject>::layer().dispatch(*this, passedTime);
}

Rectangle Stage::getBounds(const DisplayObject* targetSpace) const {
    return getTransformationMatrix(targetSpace).transformRect({0, 0, _stageWidth, _stageHeight});
}

}  // namespace eng
