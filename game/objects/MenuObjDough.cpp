#include "game/objects/MenuObjDough.h"

namespace lumo {

MenuObjDough::MenuObjDough(InGame& game)
    : StationStandIn(game, "반죽 만들기", "Dough Mixing", CARD) {
    name = "dough";
    setNote("밀가루와 물, 달걀을 넣고 섞어요", "Flour, water and an egg, mixed well");
    addDoneButton();
}

void MenuObjDough::init() {
    show();
}

void MenuObjDough::destroy() {
    hide();
}

}  // namespace lumo
