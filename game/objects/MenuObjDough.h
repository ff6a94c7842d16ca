#pragma once

#include "game/objects/StationStandIn.h"

namespace lumo {

// Stand-in of the dough mixing station until it is built: names the station and reports the scene
// cleared on "Done".
class MenuObjDough : public StationStandIn {
  public:
    explicit MenuObjDough(InGame& game);

    void init();
    void destroy();
};

}  // namespace lumo
