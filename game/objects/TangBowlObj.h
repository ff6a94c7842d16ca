#pragma once

#include "game/objects/MixBowl.h"

namespace lumo {

// The batter bowl of the meat batter station: the cut pork lies in it from the start; two eggs,
// salt, pepper and starch go in and coat it as it is stirred.
class TangBowlObj : public MixBowl {
  public:
    TangBowlObj();

    void init() override;
    // 0 and 1 the eggs, 2 salt, 3 pepper, 4 starch, 5 and 6 the batter.
    void fill(int state) override;

  private:
    eng::Image* _meat = nullptr;
    eng::Image* _egg1 = nullptr;
    eng::Image* _egg2 = nullptr;
    eng::Image* _salt = nullptr;
    eng::Image* _pepper = nullptr;
    eng::Image* _starch = nullptr;
    eng::MovieClip* _mixture = nullptr;
};

}  // namespace lumo
