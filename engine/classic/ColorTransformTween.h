#pragma once

#include <functional>
#include <memory>

#include "engine/animation/Animatable.h"
#include "engine/animation/Ease.h"
#include "engine/classic/ColorTransform.h"

namespace eng::classic {

class DisplayObject;

// Moves a classic object's colorTransform to an end value ("tint toward white over 0.3 s").
// Made by DisplayObject::tweenColorTransform, which owns it and puts it on Juggler::main().
class ColorTransformTween : public Animatable {
  public:
    ColorTransformTween(DisplayObject& target, const ColorTransform& to, double time, Ease ease);

    ColorTransformTween& onComplete(std::function<void()> fn);
    bool isComplete() const { return _current >= _time; }

    void advanceTime(double passedTime) override;

  private:
    DisplayObject& _target;
    ColorTransform _from, _to;
    double _time;
    double _current = 0;
    Ease _ease;
    std::function<void()> _onComplete;
};

}  // namespace eng::classic
