/*
 * Eases a single float toward a goal through a raw pointer, reading the starting value at the
 * first advance rather than at construction, so changes made in between count.
 */
#include "engine/animation/ValueTween.h"

#include <algorithm>

namespace eng {

ValueTween::ValueTween(const Lifetime& owner, float* value, float to, double time, Ease ease)
    : _life(owner.lifeToken()), _value(value), _to(to), _time(time), _ease(ease) {}

void ValueTween::advanceTime(double passedTime) {
    if (_done) return;
    // Comes before any use of _value, which points into the owner and dangles once that is gone.
    if (_life.expired()) {
        _done = true;
        return;
    }
    if (!_started) {
        _started = true;
        _from = *_value;
    }
    _current = std::min(_time, _current + passedTime);
    if (_current + 1e-9 >= _time) _current = _time;  // frame steps add up a hair short
    const float t = _time > 0 ? static_cast<float>(_current / _time) : 1.f;
    *_value = _from + (_to - _from) * applyEase(_ease, t);
    if (_current >= _time) {
        _done = true;
        if (_onComplete) _onComplete();
    }
}

}  // namespace eng
