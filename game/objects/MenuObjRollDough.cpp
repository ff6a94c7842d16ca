#include "game/objects/MenuObjRollDough.h"

namespace lumo {

MenuObjRollDough::MenuObjRollDough(InGame& game)
    : StationStandIn(game, "반죽 밀기", "Rolling the Dough", CARD) {
    name = "rollDough";
    setNote("밀대로 반죽을 얇게 밀어요", "Roll the dough out thin");
    addDoneButton();
}

void MenuObjRollDough::init() {
    show();
}

void MenuObjRollDough::destroy() {
    hide();
}

}  // namespace lumo
