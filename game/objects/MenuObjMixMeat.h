#pragma once

#include "game/objects/StationStandIn.h"

namespace lumo {

// Stand-in of the meat batter station until it is built: names the station and reports the scene
// cleared on "Done".
class MenuObjMixMeat : public StationStandIn {
  public:
    explicit MenuObjMixMeat(InGame& game);

    void init();
    void destroy();
};

}  // namespace lumo
