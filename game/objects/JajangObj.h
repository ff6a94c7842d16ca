#pragma once

#include "game/objects/DishStandIn.h"

namespace lumo {

// The finished Jajangmyeon, a stand-in until the dish is drawn.
class JajangObj : public DishStandIn {
  public:
    explicit JajangObj(InGame& game);
};

}  // namespace lumo
