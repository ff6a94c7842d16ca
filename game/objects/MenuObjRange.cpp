/*
 * Holds the stove with its knob and flame, plus the pan and the pot that cook on it. init() sets
 * the stove for a scene and starts the pan or the pot; ready(POWER) later shows the arrow and
 * makes the knob live. A tap then runs lightBurner(), which turns the knob, lights the flame and
 * calls nextAct() on whichever of the two belongs to the scene. _nowMenu carries the scene from
 * init() to that tap.
 */
#include "game/objects/MenuObjRange.h"

#include "engine/animation/Juggler.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/events/TouchEvent.h"
#include "game/Assets.h"
#include "game/manager/SoundMgr.h"
#include "game/objects/CookingHost.h"
#include "game/objects/FrypanObj.h"
#include "game/objects/PotObj.h"

namespace lumo {

namespace {
constexpr float kRangeY = 270;
constexpr float kKnobY = 686;

std::unique_ptr<eng::Image> still(const char* texture, const char* name, float x, float y) {
    auto img = std::make_unique<eng::Image>(Assets::texture(Assets::getAtlas(), texture));
    img->name = name;
    img->setPosition(x, y);
    return img;
}
}  // namespace

MenuObjRange::MenuObjRange(CookingHost& game) : _inGame(game) {
    name = "range";
    visible = false;
    build();
}

MenuObjRange::~MenuObjRange() = default;

// The order of adding is the stacking order: the flame lies between stove and grill, with pan and
// pot after them.
void MenuObjRange::build() {
    gasRange = addChild(still("gasRange0000", "gasRange", 0, kRangeY));
    gasRange->touchable = false;
    auto flame = std::make_unique<eng::MovieClip>(Assets::frames(Assets::getAtlas(), "burner"));
    flame->name = "burner";
    flame->pause();
    flame->touchable = false;
    flame->setPosition(90, 420);
    burner = addChild(std::move(flame));
    grill = addChild(still("grill0000", "grill", 70, 400));
    grill->touchable = false;
    power = addChild(still("power0000", "power", KNOB_OFF_X, kKnobY));
    frypanObj = addChild(std::make_unique<FrypanObj>(_inGame, *this));
    potObj = addChild(std::make_unique<PotObj>(_inGame, *this));
}

void MenuObjRange::init(int scene) {
    _nowMenu = scene;
    visible = true;
    listenToKnob(false);
    // A knob still turning from an earlier scene would otherwise overwrite the x set below.
    eng::Juggler::main().removeTweens(power);
    // Scene 7 opens with the burner already lit, so lightBurner() needs no case for it.
    const bool lit = scene == 7;
    power->x = lit ? KNOB_ON_X : KNOB_OFF_X;
    burner->setCurrentFrame(lit ? 1 : 0);
    switch (scene) {
        case 2:
        case 6:
        case 7:
        case 14:
            frypanObj->init();
            frypanObj->ready(scene);
            break;
        case 13:
            potObj->init();
            potObj->ready(scene);
            break;
        default:
            break;
    }
}

void MenuObjRange::destroy() {
    visible = false;
    listenToKnob(false);
    frypanObj->destroy();
    potObj->destroy();
}

void MenuObjRange::ready(int what) {
    // Anything but POWER is ignored and leaves the knob as it was.
    if (what != POWER) return;
    _inGame.showArrow(440, 610);
    listenToKnob(true);
}

// Switching off comes first even when switching on, so repeated calls leave at most one listener
// and one idle cue on the knob.
void MenuObjRange::listenToKnob(bool on) {
    if (_knobListener) power->removeEventListener(eng::TouchEvent::TOUCH, _knobListener);
    _knobListener = 0;
    _idleCue.stop();
    if (!on) return;
    _knobListener = power->addEventListener(eng::TouchEvent::TOUCH, [this](eng::Event& e) {
        if (!static_cast<eng::TouchEvent&>(e).getTouch(power, eng::TouchPhase::Began)) return;
        // Must run before lightBurner(): that stops the cue, and taken() does nothing once the
        // item is cleared, so the haptic pulse would be lost.
        _idleCue.taken();
        lightBurner();
    });
    _idleCue.watch(power);
}

void MenuObjRange::lightBurner() {
    // Once per ready(POWER): a second tap finds no listener.
    listenToKnob(false);
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_CLICK);
    eng::Juggler& juggler = eng::Juggler::main();
    _inGame.hideArrow();
    // The flame comes at 0.3 s, halfway through the knob's 0.6 s slide, and cooking goes on when
    // the slide is over.
    juggler.tween(power, 0.6).moveTo(KNOB_ON_X, power->y);
    juggler.delayCall(*this, 0.3, [this] {
        SoundMgr::getInstance().playSound(SoundMgr::SOUND_LIGHT_ON);
        burner->setCurrentFrame(1);
    });
    // Copied at the tap, so an init() for another scene within the next 0.6 s can't change which
    // of the two is called.
    const int scene = _nowMenu;
    juggler.delayCall(*this, 0.6, [this, scene] {
        if (scene == 2 || scene == 6 || scene == 14)
            frypanObj->nextAct();
        else if (scene == 13)
            potObj->nextAct();
    });
}

}  // namespace lumo
