/*
 * Supplies the generic finished dish with the pictures of this one, and handles its two
 * decorations and its bite sound.
 */
#include "game/objects/TangsooObj.h"

#include "engine/display/MovieClip.h"
#include "game/Assets.h"
#include "game/manager/SoundMgr.h"

namespace lumo {

TangsooObj::TangsooObj(CookingHost& game)
    : FinishedDish(game, {"tangsoo", Assets::frames(Assets::getBg(), "dishB"),
                          Assets::texture(Assets::getBg(), "tangMeat0000"),
                          Assets::texture(Assets::getBg(), "tangSource0000"), 2}) {
    food->name = "meat";
    sauce->name = "source";
}

bool TangsooObj::applyDeco(const std::string& name, int index) {
    if (name == "deco7") {
        dishT->setCurrentFrame(index);
        return true;
    }
    if (name != "deco8") return false;
    // Drawn in two statements because C++ leaves the evaluation order of function arguments open;
    // this way x gets the first value and y the second.
    const int r = scatter();
    const int s = scatter();
    addTopping("sesame0000", 150.f + r, 240.f + s);
    return true;
}

void TangsooObj::biteSound() {
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_EAT_COOKIE3);
}

}  // namespace lumo
