#pragma once

#include "game/objects/MixStation.h"

namespace eng {
class ParticleSystem;
}

namespace lumo {

class BowlObj;

// The dough mixing station of scene 3: flour, water, two eggs and oil go into the bowl one tap at
// a time, then the whisk stirs them into noodle dough.
class MenuObjDough : public MixStation {
  public:
    explicit MenuObjDough(CookingHost& game);
    ~MenuObjDough() override;

    void init();

  protected:
    void act(eng::DisplayObject* item) override;
    void stirred() override;

  private:
    void pourFlour();
    void pourOil();

    bool _isHardwareRendering = false;
    eng::Image* _wheat = nullptr;
    eng::Image* _waterBottle = nullptr;
    eng::Image* _oilBottle = nullptr;
    eng::MovieClip* _waterDrop = nullptr;
    eng::MovieClip* _oilDrop = nullptr;
    eng::ParticleSystem* _ps = nullptr;
};

}  // namespace lumo
