#include "game/objects/TangsooObj.h"

namespace lumo {

TangsooObj::TangsooObj(InGame& game)
    : DishStandIn(game, "tangsoo", "탕수육 완성", "Tangsuyuk Is Ready") {}

}  // namespace lumo
