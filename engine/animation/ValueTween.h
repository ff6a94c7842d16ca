#pragma once

#include <functional>
#include <memory>

#include "engine/animation/Animatable.h"
#include "engine/animation/Ease.h"
#include "engine/core/Lifetime.h"

namespace eng {

// Moves one float that is not a GPU display object's property (a classic-layer scale, say) from
// its value at the first advance to `to`. Ends silently once `owner` (whose float it is) is gone.
class ValueTween : public Animatable {
  public:
    ValueTween(const Lifetime& owner, float* value, float to, double time,
               Ease ease = Ease::EaseOut);

    ValueTween& onComplete(std::function<void()> fn) {
        _onComplete = std::move(fn);
        return *this;
    }
    bool isComplete() const { return _done; }
    void advanceTime(double passedTime) override;

  private:
    std::weak_ptr<void> _life;
    float* _value;
    float _from = 0;
    float _to;
    double _time;
    double _current = 0;
    Ease _ease;
    bool _started = false;
    bool _done = false;
    std::function<void()> _onComplete;
};

}  // namespace eng
