#pragma once

#include "game/objects/StationStandIn.h"

namespace lumo {

// Stand-in of the noodle machine until it is built: points the hint arrow at the lever as the
// machine does, and on "Done" stops the arrow and reports the scene cleared.
class MenuObjNoodleMachine : public StationStandIn {
  public:
    explicit MenuObjNoodleMachine(InGame& game);

    void init();
    void destroy();
};

}  // namespace lumo
