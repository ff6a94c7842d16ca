#pragma once

#include "engine/services/Haptic.h"

namespace eng {

// The haptic motor of a web page: the browser's vibrate call (phones that have one; strength
// cannot be set there).
class WebVibration : public Haptic::Motor {
  public:
    void pulse(double seconds, float strength) override;
};

}  // namespace eng
