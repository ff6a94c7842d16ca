#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/objects/StationStandIn.h"

namespace lumo {

// Stand-in of a finished dish until it is built: "Pour the sauce" opens the decoration phase,
// and every decoration it is given is kept and counted on the card.
class DishStandIn : public StationStandIn {
  public:
    // `objName` names the dish on screen; its sauce button is objName + "Sauce".
    DishStandIn(InGame& game, const std::string& objName, const std::string& ko,
                const std::string& en);

    void init();
    void setDeco(const std::string& name, int index = 0);
    void rendering() {}
    void destroy();
    void setMoveEvent();
    void removeMoveEvent();

    const std::vector<std::pair<std::string, int>>& decorations() const { return _decorations; }

  private:
    void showCount();

    std::string _sauceBtn;
    std::vector<std::pair<std::string, int>> _decorations;
};

}  // namespace lumo
