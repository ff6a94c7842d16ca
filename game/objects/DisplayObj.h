#pragma once

#include "game/objects/StationStandIn.h"

namespace lumo {

// Stand-in of the decoration picker until it is built: a dimmed screen with three items of the
// category; a pick goes to the dish through InGame.setDeco.
class DisplayObj : public StationStandIn {
  public:
    static constexpr int ITEMS = 3;

    explicit DisplayObj(InGame& game);

    void init(int category);
    void destroy() { hide(); }

    int type() const { return _type; }

  private:
    int _type = 0;
};

}  // namespace lumo
