#pragma once

#include "engine/display/Sprite.h"
#include "game/objects/IdleCue.h"

namespace eng {
class Event;
class Image;
}  // namespace eng

namespace lumo {

class CookingHost;

// The noodle machine of scene 5: one tap on the lever turns it once and presses the noodles out
// through the window under the machine.
class MenuObjNoodleMachine : public eng::Sprite {
  public:
    explicit MenuObjNoodleMachine(CookingHost& game);

    void init();
    void destroy();

  private:
    void pull(eng::Event& event);

    CookingHost& _inGame;
    eng::Image* _machine = nullptr;
    eng::Image* _lever = nullptr;
    IdleCue _idleCue{*this};
    eng::Sprite* _noodleSp = nullptr;
    eng::Image* _noodle = nullptr;
};

}  // namespace lumo
