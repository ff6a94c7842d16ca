/*
 * Runs a one-tap step: a touch on the lever turns it while the noodle picture slides down into a
 * clipped window, then the host is told to clear the scene. The constructor builds the pictures
 * once, hidden and deaf to touch. init must run before each use, since it resets the pose and arms
 * the lever; pull disarms it again, so each init allows one pull.
 */
#include "game/objects/maker/MenuObjNoodleMachine.h"

#include <numbers>

#include "engine/animation/Juggler.h"
#include "engine/display/Image.h"
#include "engine/events/TouchEvent.h"
#include "game/Assets.h"
#include "game/manager/SoundMgr.h"
#include "game/objects/CookingHost.h"

namespace lumo {

namespace {
// The window's clip shows y 5 to 235, so the picture waits above it and slides from -230 to 0.
constexpr float kNoodleHidden = -230;
constexpr double kTurn = 4;
// Counted from the tap, like the turn: 5 - 4 leaves the finished noodles on view for one second.
constexpr double kClearAfter = 5;
}  // namespace

MenuObjNoodleMachine::MenuObjNoodleMachine(CookingHost& game) : _inGame(game) {
    name = "menuObjNoodleMachine";
    visible = false;
    const eng::TextureAtlas* atlas = Assets::getAtlas3();

    auto machine = std::make_unique<eng::Image>(Assets::texture(atlas, "machine0000"));
    machine->name = "machine";
    machine->touchable = false;
    machine->setPosition(22, 70);
    _machine = addChild(std::move(machine));

    auto lever = std::make_unique<eng::Image>(Assets::texture(atlas, "lever0000"));
    lever->name = "lever";
    // The lever turns about this point, which setPosition then puts at (240, 293).
    lever->pivotX = 55;
    lever->pivotY = 55;
    lever->setPosition(240, 293);
    lever->touchable = false;
    _lever = addChild(std::move(lever));
    _lever->addEventListener(eng::TouchEvent::TOUCH, [this](eng::Event& e) { pull(e); });

    auto window = std::make_unique<eng::Sprite>();
    window->name = "noodleSp";
    window->touchable = false;
    window->setPosition(85, 403);
    window->clipRect = eng::Rectangle{0, 5, 300, 230};
    _noodleSp = addChild(std::move(window));

    auto noodle = std::make_unique<eng::Image>(Assets::texture(atlas, "noodle0000"));
    noodle->name = "noodle";
    noodle->setPosition(0, kNoodleHidden);
    _noodle = _noodleSp->addChild(std::move(noodle));
}

void MenuObjNoodleMachine::init() {
    visible = true;
    // A tween still running from an earlier pull would overwrite the values reset below.
    eng::Juggler::main().removeTweens(_lever);
    eng::Juggler::main().removeTweens(_noodle);
    _noodle->y = kNoodleHidden;
    _lever->rotation = 0;
    _inGame.showArrow(240, 200);
    _lever->touchable = true;
    _idleCue.watch(_lever);
}

// The pictures stay in place, so init can show the machine again.
void MenuObjNoodleMachine::destroy() {
    _idleCue.stop();
    visible = false;
}

void MenuObjNoodleMachine::pull(eng::Event& event) {
    auto* touchEvent = dynamic_cast<eng::TouchEvent*>(&event);
    if (!touchEvent || !_lever->touchable || touchEvent->touch().phase != eng::TouchPhase::Began)
        return;
    _lever->touchable = false;
    _idleCue.taken();
    _inGame.hideArrow();
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_NOODLE_MACHINE);
    eng::Juggler& juggler = eng::Juggler::main();
    // A full turn from the 0 set in init, so the lever ends looking as it began.
    juggler.tween(_lever, kTurn).rotateTo(2 * std::numbers::pi_v<float>);
    juggler.tween(_noodle, kTurn).moveTo(_noodle->x, 0);
    juggler.delayCall(*this, kClearAfter, [this] { _inGame.clearScene(); });
}

}  // namespace lumo
