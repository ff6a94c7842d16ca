/*
 * Plays the badge show once per init() call. The constructor builds the whole display tree hidden,
 * and init() puts it back to its starting state and queues the steps of the show as delayed calls
 * on the shared juggler. The ids of those calls are kept in _calls, so a new init() or the
 * destructor can take back what has not run yet. The star and heart clips move only while they are
 * on the juggler: startClip() puts them there and the last step takes them off.
 */
#include "game/objects/common/EffectClear.h"

#include "engine/animation/Juggler.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Quad.h"
#include "game/AppSettings.h"
#include "game/Assets.h"
#include "game/manager/SoundMgr.h"

namespace lumo {

namespace {
// The parent takes ownership, and the raw pointer returned is good for as long as the child stays
// in it. The pivot is centred first, so x and y mean the middle of the picture.
template <class T>
T* placeCentred(eng::Sprite& parent, std::unique_ptr<T> obj, const char* name, float x, float y) {
    obj->name = name;
    obj->alignPivotCenter();
    obj->setPosition(x, y);
    return parent.addChild(std::move(obj));
}

std::unique_ptr<eng::MovieClip> burst(const char* base) {
    auto clip = std::make_unique<eng::MovieClip>(Assets::frames(Assets::getBg(), base), 30);
    clip->loop = false;
    clip->stop();
    clip->visible = false;
    return clip;
}
}  // namespace

EffectClear::EffectClear() {
    name = "effectClear";
    visible = false;
    eng::TextureAtlas* bg = Assets::getBg();
    // 480 x 1000 placed at (-240, -500) puts the middle of the backdrop on this sprite's origin,
    // the point around which everything scales.
    auto backdrop = std::make_unique<eng::Quad>(480, 1000, 0x000000);
    backdrop->name = "clearBackdrop";
    backdrop->alpha = 0;
    backdrop->setPosition(-240, -500);
    _backdrop = addChild(std::move(backdrop));
    _light =
        placeCentred(*this, std::make_unique<eng::Image>(Assets::texture(bg, "clearLight0000")),
                     "clearLight", 0, 0);
    placeCentred(*this, std::make_unique<eng::Image>(Assets::texture(bg, "clearLumo0000")),
                 "clearLumo", 0, -40);
    auto titles = Assets::frames(bg, "clearTxt");
    _title = placeCentred(*this, std::make_unique<eng::Image>(titles.empty() ? nullptr : titles[0]),
                          "clearTxt", 0, 100);
    _stars[0] = placeCentred(*this, burst("clearStar"), "clearStar0", 0, -40);
    _stars[1] = placeCentred(*this, burst("clearStar"), "clearStar1", 0, -40);
    _stars[1]->setScale(1.3f);
    _hearts[0] = placeCentred(*this, burst("clearHeart"), "clearHeart0", -150, -20);
    _hearts[1] = placeCentred(*this, burst("clearHeart"), "clearHeart1", 150, -20);
    _hearts[1]->scaleX = -1;
}

// The queued calls capture this, so they must not outlive the object.
EffectClear::~EffectClear() {
    cancelSchedule();
}

void EffectClear::schedule(double at, std::function<void()> fn) {
    _calls.push_back(eng::Juggler::main().delayCall(*this, at, std::move(fn)));
}

void EffectClear::cancelSchedule() {
    for (uint64_t id : _calls) eng::Juggler::main().removeByID(id);
    _calls.clear();
}

void EffectClear::startClip(eng::MovieClip* clip) {
    clip->visible = true;
    clip->stop();  // back to the first frame
    clip->play();
    eng::Juggler::main().add(clip);
}

// May be called while an earlier show still runs: its calls, tweens and clips are all dropped
// first, or its closing step would hide the new show halfway.
void EffectClear::init() {
    auto& juggler = eng::Juggler::main();
    cancelSchedule();
    juggler.removeTweens(this);
    juggler.removeTweens(_light);

    visible = true;
    _light->visible = false;
    for (auto* clip : {_stars[0], _stars[1], _hearts[0], _hearts[1]}) {
        juggler.remove(clip);
        clip->visible = false;
    }
    auto titles = Assets::frames(Assets::getBg(), "clearTxt");
    // Korean uses title frame 0 and every other language frame 1. If the atlas lacks that frame,
    // the title keeps the texture it has.
    const size_t lang = AppSettings::LANG == "ko" ? 0 : 1;
    if (lang < titles.size()) _title->setTexture(titles[lang]);
    setScale(0.1f);
    alpha = 0;
    juggler.tween(this, 0.3, eng::Ease::BackOut).scaleTo(1).fadeTo(1);
    SoundMgr::getInstance().playCSound(SoundMgr::C_LUMO_LAUGH);

    // Times count from init(), not from the step before.
    schedule(0.3, [this] {
        _light->visible = true;
        _light->alpha = 1;
        _light->rotation = 0;
        eng::Juggler::main().tween(_light, 0.6).fadeTo(0).rotateTo(3);
        startClip(_hearts[0]);
        startClip(_hearts[1]);
        SoundMgr::getInstance().playSound(SoundMgr::SOUND_CHANGE);
    });
    schedule(0.4, [this] { startClip(_stars[1]); });
    schedule(0.5, [this] { startClip(_stars[0]); });
    // Shrinking starts at 1.7 s and takes 0.3 s, so it ends at 2.0 s, just when the DURATION step
    // hides the sprite. Change these numbers together.
    schedule(1.7, [this] {
        eng::Juggler::main().tween(this, 0.3, eng::Ease::BackIn).scaleTo(0.1f).fadeTo(0);
    });
    schedule(DURATION, [this] {
        for (auto* clip : {_stars[0], _stars[1], _hearts[0], _hearts[1]})
            eng::Juggler::main().remove(clip);
        visible = false;
        _calls.clear();
    });
}

}  // namespace lumo
