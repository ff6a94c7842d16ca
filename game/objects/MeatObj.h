#pragma once

#include <cstdint>

#include "engine/display/Sprite.h"

namespace eng {
class MovieClip;
}

namespace lumo {

class CookingHost;

// One battered piece frying in the pot: it rises out of the oil, bobs on it and browns by
// display frames, half sunk behind its clip.
class MeatObj : public eng::Sprite {
  public:
    static constexpr int HALF_FRIED = 100;  // frames counted after settling
    static constexpr int GOLDEN = 200;
    static constexpr double RISE = 0.5;

    // `x`, `y` the piece's centre on the oil, `rotation` in radians.
    MeatObj(CookingHost& inGame, float x, float y, float rotation);
    ~MeatObj() override;

    void init();
    void destroy();

    int frame() const;
    int counted() const { return _idx; }

  private:
    void bob();

    CookingHost& _inGame;
    float _tarr[3];
    eng::Sprite* obj = nullptr;
    eng::MovieClip* meat = nullptr;
    eng::MovieClip* bubble = nullptr;
    float _ang = 0;
    int _idx = 0;
    uint64_t _frameListener = 0;
};

}  // namespace lumo
