#pragma once

#include <cstdint>

#include "engine/display/Sprite.h"

namespace eng {
class Image;
}

namespace lumo {

// The bouncing hint arrow. The owner places and turns it; play() bounces the picture towards
// what it points at, once a second, until stop().
class ArrowObj : public eng::Sprite {
  public:
    ArrowObj();

    // saw: each bounce first pulls back against the arrow's direction, as a knife is armed.
    void play(bool saw = false);
    void stop();

    bool isPlaying() const { return _repeatId != 0; }

  private:
    eng::Image* _img = nullptr;
    uint64_t _repeatId = 0;
    bool _saw = false;
};

}  // namespace lumo
