/*
 * Shows one piece frying in three looks, chosen by a count of display frames. init() begins with
 * destroy(), so it can be called again in the middle of frying; it then lifts obj into place and,
 * once the rise is over, leaves its height to bob(). The clip sits on the outer sprite while obj
 * moves inside it, so the oil line stays put as the piece bobs.
 */
#include "game/objects/MeatObj.h"

#include <cmath>

#include "engine/animation/Juggler.h"
#include "engine/display/MovieClip.h"
#include "game/Assets.h"
#include "game/objects/CookingHost.h"

namespace lumo {

namespace {
std::unique_ptr<eng::MovieClip> clip(const char* base, const char* name) {
    auto c = std::make_unique<eng::MovieClip>(Assets::frames(Assets::getAtlas3(), base), 30);
    c->name = name;
    c->alignPivotCenter();
    c->pause();
    return c;
}
}  // namespace

MeatObj::MeatObj(CookingHost& inGame, float x, float y, float rotation)
    : _inGame(inGame), _tarr{x, y, rotation} {
    name = "meatObj";
    visible = false;
    touchable = false;
    auto o = std::make_unique<eng::Sprite>();
    o->name = "obj";
    o->setPosition(x, y);
    o->rotation = rotation;
    obj = addChild(std::move(o));
    meat = obj->addChild(clip("oilMeat", "meat"));
    bubble = obj->addChild(clip("oilMeatBubble", "bubble"));
    // Half sunk: nothing from 10 below the piece's middle down is drawn.
    const eng::Rectangle b = obj->getBounds(this);
    // Measured while obj rests at its final place, before init() lowers it. With b.y 50 and
    // b.height 100 the clip runs from 30 to 110, which is 10 below the middle at 100.
    clipRect = eng::Rectangle{b.x, b.y - 20, b.width, b.height / 2 + 30};
}

MeatObj::~MeatObj() {
    eng::Juggler::main().remove(bubble);
}

void MeatObj::init() {
    auto& juggler = eng::Juggler::main();
    destroy();
    visible = true;
    meat->setCurrentFrame(0);
    juggler.add(bubble);
    bubble->play();
    _ang = 0;
    _idx = 0;
    obj->y = _tarr[1] + 100;
    juggler.tween(obj, RISE, eng::Ease::BackOut).animate(eng::TweenProperty::Y, _tarr[1]);
    // The tween and bob() both set obj->y, so bobbing starts only when the rise is over.
    juggler.delayCall(*this, RISE, [this] {
        _frameListener =
            obj->addEventListener(eng::Event::ENTER_FRAME, [this](eng::Event&) { bob(); });
    });
}

void MeatObj::bob() {
    // One full swing, 5 up and 5 down, takes about 63 frames (2 pi / 0.1).
    _ang += 0.1f;
    obj->y = _tarr[1] + 5 * std::sin(_ang);
    ++_idx;
    // Equality changes the picture once; the count runs on past 200 without effect.
    if (_idx == HALF_FRIED) meat->setCurrentFrame(1);
    if (_idx == GOLDEN) meat->setCurrentFrame(2);
}

void MeatObj::destroy() {
    auto& juggler = eng::Juggler::main();
    visible = false;
    juggler.remove(bubble);
    // Drops a pending start of bob(), which would otherwise put its listener on a hidden piece.
    juggler.cancelCalls(*this);
    juggler.removeTweens(obj);
    if (_frameListener) obj->removeEventListener(eng::Event::ENTER_FRAME, _frameListener);
    _frameListener = 0;
}

int MeatObj::frame() const {
    return meat->currentFrame();
}

}  // namespace lumo
