#pragma once

#include <vector>

#include "game/objects/StationStandIn.h"

namespace lumo {

// Stand-in of the decoration strip until it is built: one button per category of the dish's
// menu, each handed to InGame.showDisplayPop as the strip's icons are.
class MenuObjDeco : public StationStandIn {
  public:
    static const std::vector<int> decoArr0;  // the noodle menu, in display order
    static const std::vector<int> decoArr1;  // the pork menu

    explicit MenuObjDeco(InGame& game);

    void init(int scene);
    void show();
    void destroy();

    int scene() const { return _scene; }

  private:
    int _scene = 0;
};

}  // namespace lumo
