#include "game/objects/ChoiceObj.h"

#include "engine/animation/Juggler.h"
#include "engine/display/Image.h"
#include "engine/events/TouchEvent.h"
#include "game/AppSettings.h"
#include "game/Assets.h"
#include "game/manager/SoundMgr.h"
#include "game/objects/CookingHost.h"

namespace lumo {

namespace {
constexpr float REST_X = 240;
constexpr std::array<float, 2> REST_Y = {165, 410};
// One start per panel: kind 0 comes from the left and kind 1 from the right.
constexpr std::array<float, 2> START_X = {-400, 880};

std::unique_ptr<eng::Image> centred(const std::string& texture, float x, float y) {
    auto img = std::make_unique<eng::Image>(Assets::texture(Assets::getBg(), texture));
    img->name = texture;
    img->alignPivotCenter();
    img->setPosition(x, y);
    return img;
}
}  // namespace

ChoiceObj::ChoiceObj(CookingHost& game) : _game(game) {
    name = "choice";
    visible = false;
    const char* lang = AppSettings::LANG == "ko" ? "0000" : "0001";
    for (int kind = 0; kind < 2; ++kind) {
        // The panel's origin is its centre, so the press scales about the middle.
        auto panel = std::make_unique<eng::Sprite>();
        panel->name = "choicePanel" + std::to_string(kind);
        const std::string k = std::to_string(kind);
        panel->addChild(centred("mPic" + k + "0000", 0, 0));
        panel->addChild(centred("mTxt" + k + lang, 0, 84));
        panel->setPosition(REST_X, REST_Y[kind]);
        _panels[kind] = addChild(std::move(panel));
    }
}

ChoiceObj::~ChoiceObj() {
    // Both delayed calls capture this, so neither may fire after the object is gone.
    auto& juggler = eng::Juggler::main();
    juggler.removeByID(_armCall);
    juggler.removeByID(_selectCall);
}

void ChoiceObj::init() {
    visible = true;
    // A repeated init() must not leave the panels touchable while they slide in again.
    disarm();
    auto& juggler = eng::Juggler::main();
    for (int kind = 0; kind < 2; ++kind) {
        eng::Sprite* panel = _panels[kind];
        // A slide or press still running would fight the new start position and scale.
        juggler.removeTweens(panel);
        panel->setScale(1);
        panel->setPosition(START_X[kind], REST_Y[kind]);
        // The second panel follows 0.1 seconds later, so the two arrive one after the other.
        juggler.tween(panel, 0.5, eng::Ease::BackOut)
            .moveTo(REST_X, REST_Y[kind])
            .delay(0.1 * kind);
    }
    juggler.removeByID(_armCall);
    // The id is cleared once the call has fired, so a nonzero value means that arming is still
    // pending.
    _armCall = juggler.delayCall(*this, ARM_DELAY, [this] {
        _armCall = 0;
        arm();
    });
}

void ChoiceObj::destroy() {
    visible = false;
    // Without this, a destroy() within ARM_DELAY of init() would be followed by arm() attaching
    // listeners to hidden panels.
    eng::Juggler::main().removeByID(_armCall);
    _armCall = 0;
    disarm();
}

void ChoiceObj::arm() {
    // Removes earlier listeners first; overwriting their ids would leave them attached with no way
    // to remove them.
    disarm();
    for (int kind = 0; kind < 2; ++kind) {
        eng::Sprite* panel = _panels[kind];
        _listeners[kind] =
            panel->addEventListener(eng::TouchEvent::TOUCH, [this, panel, kind](eng::Event& e) {
                auto& te = static_cast<eng::TouchEvent&>(e);
                // Only the start of a touch counts, so moving or lifting a finger picks nothing.
                if (te.getTouch(panel, eng::TouchPhase::Began)) choose(kind);
            });
    }
}

void ChoiceObj::disarm() {
    for (int kind = 0; kind < 2; ++kind) {
        if (_listeners[kind])
            _panels[kind]->removeEventListener(eng::TouchEvent::TOUCH, _listeners[kind]);
        // A zeroed id makes a second disarm() harmless and lets armed() report false.
        _listeners[kind] = 0;
    }
}

void ChoiceObj::choose(int kind) {
    // The first touch wins: a second finger on the other panel finds no handler.
    disarm();
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_CLICK);
    eng::Sprite* panel = _panels[kind];
    panel->setScale(0.95f);
    eng::Juggler::main().tween(panel, 0.5, eng::Ease::ElasticOut).scaleTo(1);
    // The wait equals the length of the press animation, so the panel springs back from 0.95 to
    // full size before the game moves on.
    _selectCall = eng::Juggler::main().delayCall(*this, 0.5, [this, kind] {
        _selectCall = 0;
        _game.select(kind);
    });
}

}  // namespace lumo
