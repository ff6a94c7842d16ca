#pragma once

#include "engine/display/Sprite.h"

namespace eng {
class Image;
}

namespace lumo {

class Main;
class Intro;
class InGame;
class HouseAdMgr;

// Root of the GPU scene: builds both screens, switches between them on "changeScreen", routes
// pause and resume to the visible one, and lays the ad mask strip over the banner's place.
class Game : public eng::Sprite {
  public:
    Game();
    ~Game() override;

    // Builds the next piece of the screens, in stacking order, and answers whether one was left:
    // the scene calls it once a frame until it answers false, then the root is whole.
    bool buildStep();

    void setMain(Main* main);
    void init();
    void pauseGame();
    void continueGame();

    int adMaskY() const { return _adMaskY; }
    // The strip height for a density value: 44 for (0, 400], else 64.
    static int maskHeightFor(int dp);
    Intro* intro() const { return _intro; }
    InGame* inGame() const { return _inGame; }

  private:
    Main* _main = nullptr;
    Intro* _intro = nullptr;
    InGame* _inGame = nullptr;
    eng::Image* adMask = nullptr;
    int _adMaskY = 0;
};

}  // namespace lumo
