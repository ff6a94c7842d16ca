#include "engine/classic/ColorTransformTween.h"

#include <algorithm>

#include "engine/animation/Juggler.h"
#include "engine/classic/DisplayObject.h"

namespace eng::classic {

ColorTransformTween::ColorTransformTween(DisplayObject& target, const ColorTransform& to,
                                         double time, Ease ease)
    : _target(target),
      _from(target.colorTransform),
      _to(to),
      _time(std::max(time, 0.0)),
      _ease(ease) {}

ColorTransformTween& ColorTransformTween::onComplete(std::function<void()> fn) {
    _onComplete = std::move(fn);
    return *this;
}

void ColorTransformTween::advanceTime(double passedTime) {
    if (isComplete() && _current > 0) return;
    _current = std::min(_current + passedTime, _time);
    if (_current + 1e-9 >= _time) _current = _time;  // frame steps add up a hair short
    float t = _time > 0 ? static_cast<float>(_current / _time) : 1.0f;
    if (_time <= 0) _current = 1;  // done at the first frame
    _target.colorTransform = ColorTransform::lerp(_from, _to, applyEase(_ease, t));
    if (!isComplete()) return;
    Juggler::main().remove(this);
    // The callback may start a new tween that replaces (destroys) this one: touch nothing after.
    auto fn = std::move(_onComplete);
    if (fn) fn();
}

}  // namespace eng::classic
