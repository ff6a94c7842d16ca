#pragma once

#include <cstdint>

#include "engine/display/Sprite.h"
#include "game/objects/IdleCue.h"

namespace eng {
class Image;
class MovieClip;
}  // namespace eng

namespace lumo {

class CookingHost;
class FrypanObj;
class PotObj;

// The gas range of the stove scenes: lights its burner when a vessel asks for it and hosts the
// wok (scenes 2, 6, 7, 14) and the deep-fry pot (scene 13), starting the one the scene cooks in.
class MenuObjRange : public eng::Sprite {
  public:
    // What a vessel can ask the range to get ready.
    static constexpr int POWER = 0;
    static constexpr float KNOB_OFF_X = 430;
    static constexpr float KNOB_ON_X = 332;

    explicit MenuObjRange(CookingHost& game);
    ~MenuObjRange() override;

    void init(int scene);
    void destroy();
    void ready(int what);

    FrypanObj* frypanObj = nullptr;
    PotObj* potObj = nullptr;

  private:
    void build();
    void listenToKnob(bool on);
    void lightBurner();

    CookingHost& _inGame;
    int _nowMenu = 0;
    eng::Image* gasRange = nullptr;
    eng::MovieClip* burner = nullptr;
    eng::Image* grill = nullptr;
    eng::Image* power = nullptr;
    uint64_t _knobListener = 0;
    IdleCue _idleCue{*this};
};

}  // namespace lumo
