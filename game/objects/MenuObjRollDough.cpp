/*
 * Turns a vertical drag into dough by counting moves, not distance. init() resets the pictures and
 * arms the bat; roll() then spends each counted move on growing the ball until it is swollen, and
 * after that on cross-fading it into the sheet. Once the sheet is opaque, complete() locks the bat
 * and has the host clear the scene. Progress is kept in the ball's scale and the two alphas
 * themselves, so init() has to restore them before another round.
 */
#include "game/objects/MenuObjRollDough.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Juggler.h"
#include "engine/core/Random.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/events/TouchEvent.h"
#include "game/Assets.h"
#include "game/manager/SoundMgr.h"
#include "game/objects/CookingHost.h"

namespace lumo {

namespace {

constexpr float kBatTop = 265;
constexpr float kBatBottom = 487;
constexpr float kBatStart = 350;
constexpr float kHintY = 320;
constexpr float kSwollen = 1.2f;
constexpr float kStep = 0.01f;
// Steps of 0.01 add up with rounding error: a hair's margin keeps 20 and 100 moves exact.
constexpr float kSlack = 1e-4f;
constexpr int kSoundEvery = 30;

// Touch is off by default so that the pictures around the bat do not take the finger; init() turns
// it on for the bat alone.
std::unique_ptr<eng::Image> picture(const std::string& name, const std::string& texture) {
    auto image = std::make_unique<eng::Image>(Assets::texture(Assets::getAtlas3(), texture));
    image->name = name;
    image->touchable = false;
    return image;
}

}  // namespace

MenuObjRollDough::MenuObjRollDough(CookingHost& game) : _inGame(game) {
    name = "menuObjRollDough";
    visible = false;
    auto board = picture("doughBoard", "doughBoard0000");
    board->setPosition(-50, 240);
    _doughBoard = addChild(std::move(board));

    auto dough = picture("dough", "dough0000");
    // The pivot makes the ball swell around this point instead of growing away from its top left
    // corner.
    dough->pivotX = 125;
    dough->pivotY = 121;
    dough->setPosition(240, 431);
    _dough = addChild(std::move(dough));

    auto sheet =
        std::make_unique<eng::MovieClip>(Assets::frames(Assets::getAtlas3(), "plateDough"));
    sheet->name = "pizzaDough";
    sheet->touchable = false;
    sheet->pause();
    sheet->pivotX = 216;
    sheet->pivotY = 191;
    sheet->setPosition(240, 465);
    _pizzaDough = addChild(std::move(sheet));

    auto bat = picture("bat", "bat0000");
    bat->setPosition(5, kBatStart);
    _bat = addChild(std::move(bat));
    _bat->addEventListener(eng::TouchEvent::TOUCH, [this](eng::Event& e) { roll(e); });

    auto arrow = picture("arrow", "upDown0000");
    arrow->setPosition(214, kHintY);
    _arrow = addChild(std::move(arrow));
}

void MenuObjRollDough::init() {
    visible = true;
    _ang = 0;
    _soundCnt = 0;
    _arrow->visible = true;
    _arrow->y = kHintY;
    _dough->alpha = 1;
    _dough->setScale(1);
    _pizzaDough->alpha = 0;
    _pizzaDough->setCurrentFrame(0);
    _bat->y = kBatStart;
    _bat->touchable = true;
    _idleCue.watch(_bat);
    // A second init() without destroy() must not add another listener, or bob() would run twice a
    // frame and the arrow would move at double speed.
    if (!_frameListener)
        _frameListener = addEventListener(eng::Event::ENTER_FRAME, [this](eng::Event&) { bob(); });
}

void MenuObjRollDough::destroy() {
    _idleCue.stop();
    visible = false;
    _bat->touchable = false;
    if (_frameListener) removeEventListener(eng::Event::ENTER_FRAME, _frameListener);
    _frameListener = 0;
}

void MenuObjRollDough::bob() {
    if (!_arrow->visible) return;
    _ang += 0.1f;
    // Swings between 295 and 345; at 0.1 radian a frame one full swing takes about 63 frames.
    _arrow->y = kHintY + 25 * std::sin(_ang);
}

void MenuObjRollDough::roll(eng::Event& event) {
    auto* touchEvent = dynamic_cast<eng::TouchEvent*>(&event);
    // A finger still down after complete() keeps sending moves; this check stops them from
    // completing the scene twice.
    if (!touchEvent || !_bat->touchable) return;
    const eng::Touch& touch = touchEvent->touch();
    if (touch.phase == eng::TouchPhase::Began) {
        _arrow->visible = false;
        return;
    }
    if (touch.phase != eng::TouchPhase::Moved) return;
    const float dy = touch.getMovement(this).y;
    if (dy == 0) return;
    // Progress depends on the finger's movement, so a move counts even when the bat is already
    // held at a limit.
    _bat->y = std::clamp(_bat->y + dy, kBatTop, kBatBottom);
    ++_soundCnt;
    // Sounds on moves 1, 31, 61 and 91 of a round.
    if (_soundCnt % kSoundEvery == 1)
        SoundMgr::getInstance().playSound(0.5 > eng::Random::shared().next()
                                              ? SoundMgr::SOUND_HOOK_IN
                                              : SoundMgr::SOUND_HOOK_OUT);
    // Moves 1 to 20 take the scale from 1 to 1.2 and return here; moves 21 to 120 do the
    // cross-fade below.
    if (_dough->scaleX < kSwollen - kSlack) {
        _dough->setScale(_dough->scaleX + kStep);
        return;
    }
    _dough->alpha = std::max(0.0f, _dough->alpha - kStep);
    _pizzaDough->alpha = std::min(1.0f, _pizzaDough->alpha + kStep);
    if (_pizzaDough->alpha >= 1 - kSlack) {
        _pizzaDough->alpha = 1;
        _dough->alpha = 0;
        complete();
    }
}

void MenuObjRollDough::complete() {
    _bat->touchable = false;
    _idleCue.stop();
    // The finished sheet stays in view for a second before the host moves on.
    eng::Juggler::main().delayCall(*this, 1.0, [this] { _inGame.clearScene(); });
}

}  // namespace lumo
