#pragma once

#include "game/objects/DishStandIn.h"

namespace lumo {

// The finished Tangsuyuk, a stand-in until the dish is drawn.
class TangsooObj : public DishStandIn {
  public:
    explicit TangsooObj(InGame& game);
};

}  // namespace lumo
