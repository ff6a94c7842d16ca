#include "game/objects/MenuObjMixMeat.h"

namespace lumo {

MenuObjMixMeat::MenuObjMixMeat(InGame& game)
    : StationStandIn(game, "고기 튀김옷", "Meat Batter", CARD) {
    name = "mixMeat";
    setNote("고기에 달걀과 전분을 입혀요", "Coat the pork in egg and starch");
    addDoneButton();
}

void MenuObjMixMeat::init() {
    show();
}

void MenuObjMixMeat::destroy() {
    hide();
}

}  // namespace lumo
