#include "game/objects/JajangObj.h"

namespace lumo {

JajangObj::JajangObj(InGame& game)
    : DishStandIn(game, "jajang", "짜장면 완성", "Jajangmyeon Is Ready") {}

}  // namespace lumo
