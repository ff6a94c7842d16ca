#include "game/objects/TangsooObj.h"

namespace lumo {

TangsooObj::TangsooObj(InGame& game) : DishStandIn(game, "탕수육 완성", "Tangsuyuk Is Ready") {
    name = "tangsoo";
}

}  // namespace lumo
