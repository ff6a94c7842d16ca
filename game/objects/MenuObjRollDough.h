#pragma once

#include "game/objects/StationStandIn.h"

namespace lumo {

// Stand-in of the dough rolling station until it is built: names the station and reports the scene
// cleared on "Done".
class MenuObjRollDough : public StationStandIn {
  public:
    explicit MenuObjRollDough(InGame& game);

    void init();
    void destroy();
};

}  // namespace lumo
