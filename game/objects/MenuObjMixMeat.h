#pragma once

#include <deque>

#include "game/objects/MixStation.h"

namespace lumo {

class TangBowlObj;

// The meat batter station of scene 12: two eggs, salt, pepper and starch go onto the cut pork in
// the bowl one tap at a time, then the whisk stirs it into batter.
class MenuObjMixMeat : public MixStation {
  public:
    explicit MenuObjMixMeat(CookingHost& game);
    ~MenuObjMixMeat() override;

    void init();

  protected:
    void act(eng::DisplayObject* item) override;
    void stirred() override;

  private:
    void nextAct();

    std::deque<eng::DisplayObject*> actArr;
    eng::Image* _saltBottle = nullptr;
    eng::Image* _pepperBottle = nullptr;
    eng::Image* _starchDish = nullptr;
    eng::MovieClip* _saltDrop = nullptr;
    eng::MovieClip* _pepperDrop = nullptr;
    eng::MovieClip* _starchDrop = nullptr;
};

}  // namespace lumo
