#include "game/objects/MenuObjCut.h"

namespace lumo {

MenuObjCut::MenuObjCut(InGame& game) : _inGame(game) {
    visible = false;
}

void MenuObjCut::init(int /*scene*/) {
    visible = true;
}

void MenuObjCut::destroy() {
    visible = false;
}

}  // namespace lumo
