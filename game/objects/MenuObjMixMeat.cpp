/*
 * Runs the batter station from a queue of items. init() fills actArr, nextAct() offers the front
 * one through ready(), and act() plays it and passes nextAct() along as the follow-up. The whisk
 * is last and has no branch in act(); stirred() calls nextAct() for it at count 200. The queue is
 * empty by then, and that ends the scene.
 */
#include "game/objects/MenuObjMixMeat.h"

#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "game/Assets.h"
#include "game/manager/SoundMgr.h"
#include "game/objects/CookingHost.h"
#include "game/objects/TangBowlObj.h"

namespace lumo {

namespace {
constexpr int kBatterCount = 100;
constexpr int kDoneCount = 200;
}  // namespace

MenuObjMixMeat::MenuObjMixMeat(CookingHost& game)
    : MixStation(game, std::make_unique<TangBowlObj>()) {
    name = "menuObjMixMeat";
    addSpin();
    addEggHolder();
    const eng::TextureAtlas* atlas3 = Assets::getAtlas3();
    _saltBottle = addItem("saltBottle", atlas3, "saltBottle0000", {45, 70}, 235, 345, 645);
    _pepperBottle = addItem("pepperBottle", atlas3, "pepperBottle0000", {45, 70}, 235, 345, 645);
    eng::Image* dish =
        addItem("starchDish", Assets::getAtlas(), "starchDish0000", {0, 0}, 254, 365, 665);
    // Moves the pivot to the middle, so the dish tilts about its centre.
    dish->alignPivotCenter();
    _starchDish = dish;
    addEggClips();
    _saltDrop = addEffect("saltDrop", atlas3, "mSalt", 24, 230, 248, true);
    _pepperDrop = addEffect("pepperDrop", atlas3, "mPepper", 24, 230, 248, true);
    // The wok's narrow starch stream, put under the tilted dish's rim as the wok does.
    _starchDrop = addEffect("starchDrop", Assets::getAtlas(), "mStarch", 30, 300, 262, true);
    addWhisk();
}

MenuObjMixMeat::~MenuObjMixMeat() = default;

void MenuObjMixMeat::init() {
    initStation();
    // Assigning replaces whatever an unfinished round left in the queue.
    actArr = {_egg, _saltBottle, _pepperBottle, _starchDish, _whisk};
    nextAct();
}

void MenuObjMixMeat::nextAct() {
    if (actArr.empty()) {
        later(1.0, [this] { _inGame.clearScene(); });
        return;
    }
    eng::DisplayObject* item = actArr.front();
    // Taken off before the item is offered, so the follow-up nextAct() finds the next one in
    // front.
    actArr.pop_front();
    ready(item);
}

void MenuObjMixMeat::act(eng::DisplayObject* item) {
    auto next = [this] { nextAct(); };
    // The step numbers run from 0 and 1 for the eggs up to 4 for the starch, and stirred() carries
    // on with 5 and 6.
    if (item == _egg) {
        crackEgg(0, 1, next);
    } else if (item == _saltBottle) {
        pour(_saltBottle, -100, _saltDrop, 2, SoundMgr::SOUND_POWDER_DROP, next);
    } else if (item == _pepperBottle) {
        pour(_pepperBottle, -100, _pepperDrop, 3, SoundMgr::SOUND_POWDER_DROP, next);
    } else if (item == _starchDish) {
        pour(_starchDish, -45, _starchDrop, 4, SoundMgr::SOUND_WATER_POUR_LOW, next);
    }
}

void MenuObjMixMeat::stirred() {
    // Equality lets each count act once; a >= test would call nextAct() on every later stir and
    // clear the scene repeatedly.
    if (_spinCnt == kBatterCount) {
        _bowl->fill(5);
    } else if (_spinCnt == kDoneCount) {
        _bowl->fill(6);
        nextAct();
    }
}

}  // namespace lumo
