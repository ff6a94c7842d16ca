#pragma once

#include <cstdint>

#include "engine/display/Quad.h"

namespace lumo {

// The fade from black at every scene change. While it shows it takes every touch, so nothing
// below reacts during the change.
class EffectChange : public eng::Quad {
  public:
    static constexpr double FADE_SECONDS = 0.3;

    EffectChange();
    ~EffectChange() override;

    void init();
    void destroy();

  private:
    uint64_t _hideCall = 0;
};

}  // namespace lumo
