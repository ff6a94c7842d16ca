#pragma once

#include "engine/display/Sprite.h"
#include "engine/events/EventDispatcher.h"
#include "game/objects/IdleCue.h"

namespace eng {
class Event;
class Image;
class MovieClip;
}  // namespace eng

namespace lumo {

class CookingHost;

// The dough rolling station of scene 4: the rolling pin, dragged up and down, swells the ball of
// dough and then rolls it into a flat sheet.
class MenuObjRollDough : public eng::Sprite {
  public:
    explicit MenuObjRollDough(CookingHost& game);

    void init();
    void destroy();

  private:
    void bob();
    void roll(eng::Event& event);
    void complete();

    CookingHost& _inGame;
    float _ang = 0;
    int _soundCnt = 0;
    eng::Image* _doughBoard = nullptr;
    eng::Image* _dough = nullptr;
    eng::MovieClip* _pizzaDough = nullptr;
    eng::Image* _bat = nullptr;
    // A tool that is dragged: it glows whenever the player has left it alone for a while.
    IdleCue _idleCue{*this};
    eng::Image* _arrow = nullptr;
    eng::ListenerId _frameListener = 0;
};

}  // namespace lumo
