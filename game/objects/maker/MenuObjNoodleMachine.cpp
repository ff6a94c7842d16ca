#include "game/objects/maker/MenuObjNoodleMachine.h"

#include "game/manager/SoundMgr.h"
#include "game/screens/InGame.h"

namespace lumo {

MenuObjNoodleMachine::MenuObjNoodleMachine(InGame& game)
    : StationStandIn(game, "제면기", "Noodle Machine", CARD) {
    name = "noodleMachine";
    setNote("레버를 당겨 면을 뽑아요", "Pull the lever to press the noodles");
    addDoneButton([this] {
        SoundMgr::getInstance().playSound(SoundMgr::SOUND_NOODLE_MACHINE);
        _game.hideArrow();
    });
}

void MenuObjNoodleMachine::init() {
    show();
    _game.showArrow(240, 200);
}

void MenuObjNoodleMachine::destroy() {
    hide();
}

}  // namespace lumo
