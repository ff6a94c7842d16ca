/*
 * Builds the noodle dish on top of FinishedDish: the sticks go right after the dish in the child
 * list, and a second dish clip goes into the front layer. Both dish clips take the same frame when
 * a design is chosen. Bites ask for a slurp through biteSound(), and _eatSoundFlag is false while
 * a started slurp holds back the next.
 */
#include "game/objects/JajangObj.h"

#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/sound/SoundChannel.h"
#include "game/Assets.h"
#include "game/manager/SoundMgr.h"

namespace lumo {

JajangObj::JajangObj(CookingHost& game)
    : FinishedDish(game, {"jajang", Assets::frames(Assets::getAtlasDeco(), "dishAT"),
                          Assets::texture(Assets::getAtlasDeco(), "noodle0000"),
                          Assets::texture(Assets::getAtlasDeco(), "jajang0000"), 0}) {
    food->name = "noodle";
    sauce->name = "jajang";
    auto sticks =
        std::make_unique<eng::Image>(Assets::texture(Assets::getAtlasDeco(), "sticks0000"));
    sticks->name = "sticks";
    sticks->touchable = false;
    addChildAt(std::move(sticks), getChildIndex(dishT) + 1);
    auto rim = std::make_unique<eng::MovieClip>(Assets::frames(Assets::getAtlasDeco(), "dishAB"));
    rim->name = "dishB";
    rim->setScale(1.25f);
    rim->pause();
    dishB = front->addChild(std::move(rim));
}

JajangObj::~JajangObj() = default;

// The index is the frame of both clips, so their frame lists must match in order; false tells the
// caller that the name was not handled here.
bool JajangObj::applyDeco(const std::string& name, int index) {
    if (name != "deco0") return false;
    dishT->setCurrentFrame(index);
    dishB->setCurrentFrame(index);
    return true;
}

void JajangObj::resetDish() {
    dishB->setCurrentFrame(0);
    _eatSoundFlag = true;
    _slurp.reset();
}

void JajangObj::biteSound() {
    // A slurp stopped before its end (sound switched off, all sounds stopped) sends no end
    // notice; it no longer holds the next one back.
    if (!_eatSoundFlag && _slurp && !_slurp->playing()) _eatSoundFlag = true;
    if (!_eatSoundFlag) return;
    _slurp = SoundMgr::getInstance().playSound(SoundMgr::SOUND_EAT_NOODLE);
    // No channel means nothing started, so the flag stays true and the next bite tries again.
    if (!_slurp) return;
    _eatSoundFlag = false;
    // The end notice may come after the dish is gone, so the life token is checked before any
    // member is touched.
    _slurp->onComplete([this, life = lifeToken()] {
        if (!life.expired()) _eatSoundFlag = true;
    });
}

}  // namespace lumo
