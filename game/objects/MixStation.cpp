/*
 * Runs a mixing station as a chain of timed steps. A derived class registers its items, and
 * ready() slides one in and makes it touchable; touched() then passes a tap to act(), or a whisk
 * drag to stir(). The scripts crackEgg() and pour() lay out their whole timeline at once through
 * later(), fill the bowl on the way and end by running the caller's `next`. Whether an item reacts
 * is decided by its touchable flag, since its listener stays attached from construction on. The
 * egg holder has to be added before initStation() runs, because that resets it.
 */
#include "game/objects/MixStation.h"

#include <numbers>

#include "engine/animation/Juggler.h"
#include "engine/core/Random.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/events/TouchEvent.h"
#include "game/Assets.h"
#include "game/manager/SoundMgr.h"
#include "game/objects/MixBowl.h"

namespace lumo {

namespace {

constexpr float kRadPerDeg = std::numbers::pi_v<float> / 180;
constexpr double kSlideIn = 0.3;
constexpr double kSlideOut = 0.5;
constexpr int kStirSoundEvery = 60;

eng::Juggler& juggler() {
    return eng::Juggler::main();
}

void playSound(const char* cls) {
    SoundMgr::getInstance().playSound(cls);
}

}  // namespace

// The bowl becomes the first child, so items and effects added later are drawn in front of it.
MixStation::MixStation(CookingHost& game, std::unique_ptr<MixBowl> bowl) : _inGame(game) {
    visible = false;
    bowl->setPosition(75, 270);
    _bowl = addChild(std::move(bowl));
}

MixStation::~MixStation() = default;

eng::Image* MixStation::addItem(const std::string& name, const eng::TextureAtlas* atlas,
                                const std::string& texture, eng::Point anchor, float y, float tx,
                                float ty) {
    auto item = std::make_unique<eng::Image>(Assets::texture(atlas, texture));
    item->name = name;
    item->pivotX = anchor.x;
    item->pivotY = anchor.y;
    // Both `tx` and `ty` are x positions; the height is `y` in either place.
    item->setPosition(ty, y);
    eng::Image* raw = addChild(std::move(item));
    _slides[raw] = {tx, ty, y};
    listen(raw);
    return raw;
}

void MixStation::addEggHolder() {
    auto egg = std::make_unique<eng::MovieClip>(Assets::frames(Assets::getAtlas3(), "egg"));
    egg->name = "egg";
    egg->pause();
    egg->setPosition(460, 100);
    _egg = addChild(std::move(egg));
    // Registered by hand because the holder is a clip and addItem() builds still images; ready()
    // and slideOut() look it up in the same map.
    _slides[_egg] = {268, 460, 100};
    listen(_egg);
}

void MixStation::addWhisk() {
    _whisk = addItem("whisk", Assets::getAtlas3(), "whisk0000", {50, 330}, 370, 280, 580);
    _whisk->rotation = 45 * kRadPerDeg;
}

void MixStation::addSpin() {
    _spin = addEffect("spin", Assets::getAtlas(), "spin", 12, 185, 340, true);
}

void MixStation::addEggClips() {
    _aEgg1 = addEffect("aEgg1", Assets::getAtlas3(), "aEgg", 30, 50, 200, false);
    _aEgg2 = addEffect("aEgg2", Assets::getAtlas3(), "bEgg", 30, 120, 195, false);
}

eng::MovieClip* MixStation::addEffect(const std::string& name, const eng::TextureAtlas* atlas,
                                      const std::string& base, float fps, float x, float y,
                                      bool loop) {
    auto clip = std::make_unique<eng::MovieClip>(Assets::frames(atlas, base), fps);
    clip->name = name;
    clip->loop = loop;
    clip->touchable = false;
    clip->visible = false;
    clip->setPosition(x, y);
    clip->stop();
    eng::MovieClip* raw = addChild(std::move(clip));
    // The clip joins the juggler once, here; the scripts afterwards just play, stop, show and hide
    // it.
    juggler().add(raw);
    _effects.push_back(raw);
    return raw;
}

void MixStation::listen(eng::DisplayObject* item) {
    item->visible = false;
    item->touchable = false;
    _items.push_back(item);
    item->addEventListener(eng::TouchEvent::TOUCH,
                           [this, item](eng::Event& e) { touched(e, item); });
}

void MixStation::initStation() {
    _idleCue.stop();
    visible = true;
    _spinCnt = 0;
    for (eng::DisplayObject* item : _items) {
        item->visible = false;
        item->touchable = false;
    }
    // crackEgg() tells the first egg from the second by the cracking clip's frame, so a new dish
    // depends on the effects being reset here.
    for (eng::MovieClip* effect : _effects) {
        effect->visible = false;
        effect->alpha = 1;
        effect->stop();
    }
    // A new dish finds the holder full again.
    _egg->setCurrentFrame(0);
    _bowl->init();
}

void MixStation::destroy() {
    _idleCue.stop();
    visible = false;
}

void MixStation::ready(eng::DisplayObject* item) {
    // Throws for an item that neither addItem() nor addEggHolder() registered.
    const Slide& slide = _slides.at(item);
    // A slide or tilt still running from earlier would fight the new slide over the same position
    // and rotation.
    juggler().removeTweens(item);
    item->visible = true;
    item->rotation = item == _whisk ? 45 * kRadPerDeg : 0;
    // The whisk may have been left anywhere by the last dish.
    item->setPosition(slide.ty, slide.y);
    juggler().tween(item, kSlideIn).moveTo(slide.tx, slide.y);
    // Touch comes on when the slide ends, so an item cannot be used while it is still moving in.
    later(kSlideIn, [item] { item->touchable = true; });
    _idleCue.watch(item);
    if (item == _whisk) {
        _spin->visible = true;
        _spinCnt = 0;
    }
}

void MixStation::slideOut(eng::DisplayObject* item) {
    const Slide& slide = _slides.at(item);
    // Just x goes back to the place of use; the height is kept, so a whisk that was dragged leaves
    // at the height where it was let go.
    item->x = slide.tx;
    // The egg holder's far x still leaves a sliver of it on screen.
    juggler()
        .tween(item, kSlideOut)
        .moveTo(slide.ty, item->y)
        .onComplete([item] { item->visible = false; })
        .ownedBy(*this);
}

void MixStation::tilt(eng::DisplayObject* item, float degrees, double seconds) {
    juggler().tween(item, seconds).rotateTo(degrees * kRadPerDeg);
}

void MixStation::later(double seconds, std::function<void()> fn) {
    juggler().delayCall(*this, seconds, std::move(fn));
}

void MixStation::touched(eng::Event& event, eng::DisplayObject* item) {
    auto* touchEvent = dynamic_cast<eng::TouchEvent*>(&event);
    // A finger still down on an item that stopped taking touches moves nothing.
    if (!touchEvent || !item->touchable) return;
    const eng::Touch& touch = touchEvent->touch();
    if (touch.phase == eng::TouchPhase::Began) {
        _idleCue.taken();
        if (item == _whisk) {
            _spin->visible = false;
        } else {
            // Switched off before act() so that one tap starts one script; crackEgg() switches the
            // holder on again for its second egg. The whisk stays touchable because it is dragged.
            item->touchable = false;
            act(item);
        }
        playSound(SoundMgr::SOUND_CLICK);
    } else if (touch.phase == eng::TouchPhase::Moved && item == _whisk) {
        stir(touch.getMovement(this));
    }
}

void MixStation::stir(eng::Point move) {
    _whisk->x += move.x;
    _whisk->y += move.y;
    // The whisk follows the finger anywhere, but a move counts only while its pivot point is over
    // the bowl. Both are compared in global coordinates.
    if (!_bowl->covers(_whisk->localToGlobal({_whisk->pivotX, _whisk->pivotY}))) return;
    ++_spinCnt;
    // Sounds on counted moves 1, 61, 121 and so on.
    if (_spinCnt % kStirSoundEvery == 1)
        playSound(0.5 > eng::Random::shared().next() ? SoundMgr::SOUND_HOOK_IN
                                                     : SoundMgr::SOUND_HOOK_OUT);
    // Called after the count has gone up, so the derived station sees the current move included in
    // `_spinCnt`.
    stirred();
}

void MixStation::crackEgg(int firstFill, int secondFill, std::function<void()> next) {
    // The cracking clip stands on its first frame until the first egg, on its last after it.
    const bool first = _aEgg1->currentFrame() == 0;
    // `first` has to be read before the clip is rewound below. The holder shows frame 1 after one
    // egg and frame 2 after both.
    _egg->setCurrentFrame(first ? 1 : 2);
    _aEgg1->visible = true;
    _aEgg1->setPosition(50, 200);
    _aEgg1->rotation = 0;
    _aEgg1->setCurrentFrame(0);
    _aEgg1->play();
    SoundMgr& sound = SoundMgr::getInstance();
    later(0.5, [&sound] { sound.playCSound(SoundMgr::C_CLICK); });
    later(0.7, [&sound] { sound.playCSound(SoundMgr::C_CLICK); });
    // The 0.3 s tween ends at 1.3 s, just as the second clip takes over from this one. The two
    // eggs travel to different spots over the bowl.
    later(1.0, [this, first] {
        juggler()
            .tween(_aEgg1, 0.3)
            .moveTo(first ? 127 : 177, first ? 155 : 230)
            .rotateTo(17 * kRadPerDeg);
    });
    later(1.3, [this, first] {
        _aEgg1->visible = false;
        _aEgg2->visible = true;
        _aEgg2->setPosition(first ? 120 : 160, first ? 195 : 255);
        _aEgg2->setCurrentFrame(0);
        _aEgg2->play();
        playSound(SoundMgr::SOUND_EGG_BREAK);
    });
    // The first egg ends by arming the holder again and drops `next`; the second egg is the one
    // that runs it.
    if (first) {
        later(1.6, [this, firstFill] {
            _bowl->fill(firstFill);
            _egg->touchable = true;
        });
        return;
    }
    later(1.6, [this, secondFill] { _bowl->fill(secondFill); });
    later(1.8, [this] { slideOut(_egg); });
    // The holder is still sliding out until 2.3 s, so the next step overlaps its exit.
    later(2.0, std::move(next));
}

void MixStation::pour(eng::DisplayObject* item, float degrees, eng::MovieClip* stream,
                      int fillState, const char* sound, std::function<void()> next) {
    tilt(item, degrees, 0.5);
    // The stream starts 0.1 s before the tilt is complete, and the bowl fills at the same moment.
    later(0.4, [this, stream, fillState, sound] {
        stream->visible = true;
        // The previous pour faded this stream to 0, so it has to be made opaque again.
        stream->alpha = 1;
        stream->play();
        _bowl->fill(fillState);
        playSound(sound);
    });
    later(2.0, [stream] { juggler().tween(stream, 0.3).fadeTo(0); });
    later(2.2, [this, item, stream] {
        stream->stop();
        stream->visible = false;
        tilt(item, 0, 0.3);
    });
    // Tilting back takes from 2.2 to 2.5 s, so the item is upright when it starts to leave. It
    // slides until 3.0 s, and `next` already runs at 2.7 s.
    later(2.5, [this, item] { slideOut(item); });
    later(2.7, std::move(next));
}

}  // namespace lumo
