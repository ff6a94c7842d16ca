#pragma once

#include <cstdint>
#include <vector>

#include "engine/display/Sprite.h"

namespace eng {
class Image;
}

namespace lumo {

class CookingHost;
class ScrollSprite;

// The strip of decoration categories over the finished dish: a tap on an icon hands its category
// to InGame.showDisplayPop; a touch that travels sideways only scrolls the strip.
class MenuObjDeco : public eng::Sprite {
  public:
    static const std::vector<int> decoArr0;  // the noodle menu, in display order
    static const std::vector<int> decoArr1;  // the pork menu
    // Net sideways travel from touch-began to touch-ended below which a touch is a tap.
    static constexpr float TAP_DISTANCE = 5;
    static constexpr float SPACING = 125;

    explicit MenuObjDeco(CookingHost& game);
    ~MenuObjDeco() override;

    void init(int scene);
    void show();
    void destroy();

    ScrollSprite& strip() const { return *sp; }
    const std::vector<int>& menu() const { return *decoArr; }

  private:
    void arm();
    void disarm();
    void onIconTouch(eng::Event& event, eng::Image* icon, int category);

    CookingHost& _inGame;
    std::vector<eng::Image*> vImg0, vImg1;
    const std::vector<eng::Image*>* vImg = &vImg0;
    const std::vector<int>* decoArr = &decoArr0;
    ScrollSprite* sp = nullptr;
    float _touchX = 0;
    std::vector<std::pair<eng::Image*, uint64_t>> _listeners;
};

}  // namespace lumo
