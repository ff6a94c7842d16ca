#pragma once

#include <array>
#include <cstdint>

#include "engine/display/Sprite.h"

namespace lumo {

class CookingHost;

// The dish choice of scene 0: two panels slide in, the first touch on one picks its dish.
class ChoiceObj : public eng::Sprite {
  public:
    // Seconds after init before the panels take touches.
    static constexpr double ARM_DELAY = 0.5;

    explicit ChoiceObj(CookingHost& game);
    ~ChoiceObj() override;

    void init();
    void destroy();

    bool armed() const { return _listeners[0] != 0; }

  private:
    void arm();
    void disarm();
    void choose(int kind);

    CookingHost& _game;
    std::array<eng::Sprite*, 2> _panels{};
    std::array<uint64_t, 2> _listeners{};
    uint64_t _armCall = 0;
    uint64_t _selectCall = 0;
};

}  // namespace lumo
