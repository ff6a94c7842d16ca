#include "game/objects/MenuObjRange.h"

namespace lumo {

MenuObjRange::MenuObjRange(InGame& game) : StationStandIn(game, "가스레인지", "Gas Range", CARD) {
    name = "range";
    addDoneButton();
}

void MenuObjRange::init(int scene) {
    _scene = scene;
    switch (scene) {
        case 2:
            setTitle("가스레인지 · 웍", "Gas Range · Wok");
            setNote("고기를 볶아 짜장 소스를 만들어요", "Fry the meat, build the black-bean sauce");
            break;
        case 6:
            setTitle("가스레인지 · 웍", "Gas Range · Wok");
            setNote("면을 삶아요", "Boil the noodles");
            break;
        case 7:
            setTitle("가스레인지 · 웍", "Gas Range · Wok");
            setNote("전분을 넣어 소스를 걸쭉하게", "Thicken the sauce with starch");
            break;
        case 13:
            setTitle("가스레인지 · 튀김 냄비", "Gas Range · Fry Pot");
            setNote("고기를 바삭하게 튀겨요", "Deep-fry the pork until crisp");
            break;
        case 14:
            setTitle("가스레인지 · 웍", "Gas Range · Wok");
            setNote("새콤달콤 소스를 만들어요", "Make the sweet-and-sour sauce");
            break;
        default:
            setTitle("가스레인지", "Gas Range");
            setNote("", "");
    }
    show();
}

void MenuObjRange::destroy() {
    hide();
}

}  // namespace lumo
