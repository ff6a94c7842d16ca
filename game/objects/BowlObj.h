#pragma once

#include "game/objects/MixBowl.h"

namespace lumo {

// The dough bowl of the dough mixing station: flour, water, two eggs and oil go in and become
// dough as it is stirred.
class BowlObj : public MixBowl {
  public:
    BowlObj();

    void init() override;
    // 0 flour, 1 water, 3 and 4 the eggs, 5 oil, 6 to 8 the dough as it comes together.
    void fill(int state) override;

  private:
    eng::Image* _wheat = nullptr;
    eng::Image* _water = nullptr;
    eng::Image* _egg1 = nullptr;
    eng::Image* _egg2 = nullptr;
    eng::Image* _oil = nullptr;
    eng::MovieClip* _mixture = nullptr;
};

}  // namespace lumo
