#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/display/Sprite.h"
#include "game/objects/ActQueue.h"
#include "game/objects/IdleCue.h"

namespace eng {
class Image;
class MovieClip;
}  // namespace eng

namespace lumo {

class CookingHost;
class MenuObjRange;
class MeatObj;
class TangDishObj;

// The deep-fry pot of scene 13: the burner is lit, oil poured from the bottle, the battered pork
// carried in from its plate with tongs, and the pieces fry golden until the scene clears 9 s after
// the frying began.
class PotObj : public eng::Sprite {
  public:
    static constexpr int PIECES = 8;
    static constexpr double FRY_START_WITHIN = 2;
    static constexpr double FRY_TIME = 9;

    PotObj(CookingHost& game, MenuObjRange& menu);
    ~PotObj() override;

    void init();
    void ready(int scene);
    void nextAct();
    void destroy();
    void dishCallbackFunction();

  private:
    void act(const std::string& name, int step = 0);
    void actHandler(eng::Event& event, eng::DisplayObject* target);
    void waitForTap(eng::DisplayObject* target);

    CookingHost& _inGame;
    MenuObjRange& _menu;
    int _nowMenu = 0;
    ActQueue _actArray;
    std::string _nowType;
    eng::Image* body = nullptr;
    eng::MovieClip* oil = nullptr;
    eng::MovieClip* oilBubble = nullptr;
    eng::Image* oilBottle = nullptr;
    TangDishObj* dish = nullptr;
    std::array<MeatObj*, PIECES> vMeat{};
    eng::MovieClip* oilDrop = nullptr;
    eng::Image* bodyB = nullptr;
    eng::MovieClip* tongs = nullptr;
    eng::DisplayObject* _waiting = nullptr;
    uint64_t _tapListener = 0;
    IdleCue _idleCue{*this};
};

}  // namespace lumo
