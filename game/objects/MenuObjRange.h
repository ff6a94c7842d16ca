#pragma once

#include "game/objects/StationStandIn.h"

namespace lumo {

// Stand-in of the gas range with its wok and deep-fry pot until they are built: names what the
// scene cooks and reports the scene cleared on "Done".
class MenuObjRange : public StationStandIn {
  public:
    explicit MenuObjRange(InGame& game);

    void init(int scene);
    void destroy();

    int scene() const { return _scene; }

  private:
    int _scene = 0;
};

}  // namespace lumo
