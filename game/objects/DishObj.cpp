/*
 * Runs the plate through one load at a time: it slides in, takes a single tap, tilts, reports the
 * load to the callback and hides again. Each show starts by cancelling the delayed calls left from
 * the last one, so the steps of two loads cannot mix. The listener goes on after the slide and
 * comes off with the tap, so one show gives at most one tip.
 */
#include "game/objects/DishObj.h"

#include <numbers>

#include "engine/animation/Juggler.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/events/TouchEvent.h"
#include "game/Assets.h"
#include "game/manager/SoundMgr.h"

namespace lumo {

namespace {
constexpr float kTipAngle = 45 * std::numbers::pi_v<float> / 180;
constexpr float kSlideFrom = -300;
}  // namespace

DishObj::DishObj(std::function<void(int)> callback) : _callback(std::move(callback)) {
    name = "dishObj";
    auto dish = std::make_unique<eng::Image>(Assets::texture(Assets::getAtlas(), "dish0000"));
    dish->name = "dish";
    dish->alignPivotCenter();
    dish->visible = false;
    _dish = addChild(std::move(dish));
    auto mat = std::make_unique<eng::MovieClip>(Assets::frames(Assets::getAtlas(), "dishMat"));
    mat->name = "dishLoad";
    mat->pause();
    mat->alignPivotCenter();
    // The load sits a little above the plate's centre.
    mat->pivotY += 10;
    mat->touchable = false;
    mat->visible = false;
    _mat = addChild(std::move(mat));
}

DishObj::~DishObj() {
    listen(false);
}

// Cancelling the delayed calls also drops a tip's callback that has not run yet, so a load tapped
// just before is not reported.
void DishObj::init() {
    eng::Juggler::main().cancelCalls(*this);
    listen(false);
    _mat->setCurrentFrame(0);
    home();
}

void DishObj::home() {
    // Running tweens go first; otherwise they would keep moving or fading the parts after the
    // reset.
    eng::Juggler::main().removeTweens(_dish);
    eng::Juggler::main().removeTweens(_mat);
    for (eng::DisplayObject* part :
         {static_cast<eng::DisplayObject*>(_dish), static_cast<eng::DisplayObject*>(_mat)}) {
        part->setPosition(_ox, _oy);
        part->rotation = 0;
        part->alpha = 1;
    }
}

void DishObj::show(int index) {
    eng::Juggler& juggler = eng::Juggler::main();
    juggler.cancelCalls(*this);
    listen(false);
    _idx = index;
    _mat->setCurrentFrame(index);
    home();
    _dish->visible = true;
    _mat->visible = true;
    for (eng::DisplayObject* part :
         {static_cast<eng::DisplayObject*>(_dish), static_cast<eng::DisplayObject*>(_mat)}) {
        // Both parts start 300 to the left and slide for 0.3 s; touches are taken from 0.4 s, when
        // the plate is at rest.
        part->x = _ox + kSlideFrom;
        juggler.tween(part, 0.3, eng::Ease::CircOut).moveTo(_ox, _oy);
    }
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_DISH_CHANGE);
    juggler.delayCall(*this, 0.4, [this] { listen(true); });
}

void DishObj::showNext() {
    show(_idx + 1);
}

void DishObj::listen(bool on) {
    // Removing the old listener first keeps it to one at most, however often this is called.
    if (_listener) _dish->removeEventListener(eng::TouchEvent::TOUCH, _listener);
    _listener = 0;
    _idleCue.stop();
    if (!on) return;
    _listener = _dish->addEventListener(eng::TouchEvent::TOUCH, [this](eng::Event& e) {
        if (!static_cast<eng::TouchEvent&>(e).getTouch(_dish, eng::TouchPhase::Began)) return;
        _idleCue.taken();
        tip();
    });
    _idleCue.watch(_dish);
}

void DishObj::tip() {
    // One tip per show.
    listen(false);
    eng::Juggler& juggler = eng::Juggler::main();
    _dish->rotation = kTipAngle;
    _mat->rotation = kTipAngle;
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_DISH_ON);
    juggler.tween(_mat, 0.5).moveTo(_mat->x + 90, _mat->y + 90).fadeTo(0);
    // The load is fixed at the moment of the tap, and the delayed call reports that copy.
    const int load = _idx;
    juggler.delayCall(*this, 0.4, [this, load] {
        if (_callback) _callback(load);
    });
    // The fade lasts 0.5 s, so at 0.6 s the parts can be put upright and opaque again for the next
    // show without a visible jump.
    juggler.delayCall(*this, 0.6, [this] {
        home();
        _dish->visible = false;
        _mat->visible = false;
    });
}

}  // namespace lumo
