#pragma once

#include "engine/display/Sprite.h"

namespace lumo {

class InGame;

// The cutting station of scenes 1, 8 and 11.
class MenuObjCut : public eng::Sprite {
  public:
    explicit MenuObjCut(InGame& game);

    void init(int scene);
    void destroy();

  private:
    InGame& _inGame;
};

}  // namespace lumo
