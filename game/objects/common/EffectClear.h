#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/display/Sprite.h"

namespace eng {
class Image;
class MovieClip;
class Quad;
}  // namespace eng

namespace lumo {

// The celebration when a station is done: a badge of the chef grows in, rays flash, hearts and
// stars burst, and it all shrinks away after 2 s. Its transparent backdrop takes the touches
// that fall on it, so the play area below is shut while it stands at full size.
class EffectClear : public eng::Sprite {
  public:
    static constexpr double DURATION = 2.0;

    EffectClear();
    ~EffectClear() override;

    void init();

  private:
    void schedule(double at, std::function<void()> fn);
    void cancelSchedule();
    void startClip(eng::MovieClip* clip);

    eng::Quad* _backdrop = nullptr;
    eng::Image* _light = nullptr;
    eng::Image* _title = nullptr;
    std::array<eng::MovieClip*, 2> _stars{};
    std::array<eng::MovieClip*, 2> _hearts{};
    std::vector<uint64_t> _calls;
};

}  // namespace lumo
