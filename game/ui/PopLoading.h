#pragma once

#include <memory>
#include <vector>

#include "engine/classic/Sprite.h"
#include "engine/textures/BitmapData.h"

namespace eng::classic {
class Bitmap;
}

namespace lumo {

// The spinner shown while the game waits: a transparent cover of the whole screen and the loading
// animation at its origin.
class PopLoading : public eng::classic::Sprite {
  public:
    static constexpr double FPS = 12;

    PopLoading(int screenWidth, int screenHeight);

    void init();
    void destroy();

  private:
    std::vector<std::shared_ptr<eng::BitmapData>> _frames;
    eng::classic::Bitmap* _spinner = nullptr;
    double _time = 0;
};

}  // namespace lumo
