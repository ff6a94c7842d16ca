#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Point.h"
#include "engine/display/Sprite.h"
#include "game/objects/IdleCue.h"

namespace eng {
class Image;
class MovieClip;
class RenderTexture;
class Texture;
}  // namespace eng

namespace lumo {

class CookingHost;

// What the two finished dishes share: the ladle that pours the sauce, toppings placed and dragged
// freely, the baking of food and toppings into one picture, bites erased from it, and the fortune
// cookie beside the dish.
class FinishedDish : public eng::Sprite {
  public:
    static constexpr double LADLE_IN = 0.5;
    static constexpr float LADLE_X = 395, LADLE_Y = 140, LADLE_START_X = 795;

    ~FinishedDish() override;

    void init();
    void setDeco(const std::string& name, int index = 0);
    void rendering();
    void destroy();
    void destroyEvent();
    void setMoveEvent();
    void removeMoveEvent();
    // The bite hint goes at once, its fade with it: nothing can be bitten while the drawing
    // canvas covers the dish.
    void hideTouchArrow();

    // The baked picture (food, sauce and toppings; holes where bitten).
    eng::RenderTexture& baked() const { return *renderTexture; }
    size_t toppingCount() const { return vDeco.size(); }

  protected:
    struct Look {
        const char* objName;
        std::vector<std::shared_ptr<eng::Texture>> design;  // dishT's frames
        std::shared_ptr<eng::Texture> food, sauce;
        int ladleFrame;  // the full ladle before pouring
    };
    FinishedDish(CookingHost& game, Look look);

    // The dish's own names ("deco0", "deco7", "deco8"); false for a common topping.
    virtual bool applyDeco(const std::string& name, int index) = 0;
    // The dish's own sound of a bite, after the common one.
    virtual void biteSound() = 0;
    virtual void resetDish() {}

    // A whole number from 0 to 19: how far a new topping lands from its place, each way.
    static int scatter();
    // Puts a topping picture at (x, y) on top of the others and lets the finger drag it.
    void addTopping(const std::string& texture, float x, float y);

    CookingHost& _inGame;
    eng::MovieClip* dishT = nullptr;
    eng::Image* food = nullptr;
    eng::Image* sauce = nullptr;
    eng::Image* renderImg = nullptr;
    std::shared_ptr<eng::RenderTexture> renderTexture;
    eng::Sprite* decoObj = nullptr;
    // The layer above the toppings for each dish's own pictures (bowl rim).
    eng::Sprite* front = nullptr;
    eng::MovieClip* cookie = nullptr;
    eng::Image* touchArrow = nullptr;
    eng::MovieClip* handle = nullptr;
    std::unique_ptr<eng::Image> eat;
    std::vector<eng::Image*> vDeco;
    eng::Point _point;

  private:
    void pour();
    void onBite(eng::Event& event);
    void onCookie(eng::Event& event);
    void onToppingTouch(eng::Event& event, eng::Image* topping);
    // Where the baked picture has food, on a coarse grid, so that bites can tell when it is gone.
    void mapFood();
    void eatFood(eng::Point at);
    // After the last bite the bite hint moves over the cookie and bobs there until it is cracked.
    void pointAtCookie();
    void bob(bool down);

    int _ladleFrame;
    std::vector<bool> _food;
    int _foodAtStart = 0;
    int _foodLeft = 0;
    uint64_t _handleListener = 0;
    IdleCue _idleCue{*this};
    uint64_t _biteListener = 0;
    uint64_t _cookieListener = 0;
    std::vector<std::pair<eng::Image*, uint64_t>> _dragListeners;
};

}  // namespace lumo
