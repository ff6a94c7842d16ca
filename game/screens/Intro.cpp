#include "game/screens/Intro.h"

#include <cmath>
#include <cstdio>

#include "engine/animation/Juggler.h"
#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/events/TouchEvent.h"
#include "engine/platform/Runtime.h"
#include "engine/runner/Trace.h"
#include "engine/text/TextField.h"
#include "game/AppSettings.h"
#include "game/Assets.h"
#include "game/events/NavigationEvent.h"
#include "game/manager/AdMgr.h"
#include "game/manager/AppHost.h"
#include "game/manager/HouseAdMgr.h"
#include "game/manager/SoundMgr.h"
#include "game/net/ConnectMgr.h"

namespace lumo {

namespace {

// A language-dependent picture: frame 0 Korean, frame 1 otherwise.
std::shared_ptr<eng::Texture> languageFrame(eng::TextureAtlas* atlas, const std::string& base) {
    auto frames = Assets::frames(atlas, base);
    if (frames.empty()) return nullptr;
    size_t index = AppSettings::LANG == "ko" ? 0 : 1;
    return frames[std::min(index, frames.size() - 1)];
}

std::unique_ptr<eng::Button> button(const char* up, const char* down, const char* name) {
    auto* commons = Assets::getCommons();
    auto b =
        std::make_unique<eng::Button>(Assets::texture(commons, up), Assets::texture(commons, down));
    b->name = name;
    return b;
}

}  // namespace

Intro::Intro() {
    name = "intro";
    visible = false;
    build();
}

Intro::~Intro() = default;

void Intro::build() {
    auto* bg = Assets::getBg();
    auto background = std::make_unique<eng::Image>(Assets::texture(bg, "intro0000"));
    background->name = "background";
    _background = addChild(std::move(background));

    auto title = std::make_unique<eng::Image>(languageFrame(bg, "title"));
    title->name = "title";
    title->touchable = false;
    title->x = std::round((480 - title->width()) / 2);
    _title = addChild(std::move(title));

    // The art writes "tap to start" in both languages: the frame follows the language too.
    auto tap = std::make_unique<eng::Image>(languageFrame(bg, "taptostart"));
    tap->name = "taptostart";
    tap->touchable = false;
    tap->alignPivotCenter();
    tap->setPosition(240, 700);
    _tapToStart = addChild(std::move(tap));

    char versionText[64];
    std::snprintf(versionText, sizeof versionText, "Ver. %s%g", AppSettings::GAME_PUB.c_str(),
                  AppSettings::GAME_VERSION);
    auto version = std::make_unique<eng::TextField>(160, 22, versionText, "GodoB", 14, 0x5B3A29);
    version->name = "version";
    version->setHAlign(eng::HAlign::Left);
    version->touchable = false;
    // Under the more-games button, over the tiles: the logo's hat and the house-ad banner take the
    // top, the banner ad and its mask strip the bottom edge.
    version->setPosition(8, 332);
    _version = addChild(std::move(version));

    _soundOn = addChild(button("onSoundBtn0000", "onSoundBtn0001", "onSoundBtn"));
    _soundOn->setPosition(402, 8);
    _soundOff = addChild(button("offSoundBtn0000", "offSoundBtn0001", "offSoundBtn"));
    _soundOff->setPosition(402, 8);
    _soundOff->visible = false;
    _moreGames = addChild(button("moreGamesM0000", "moreGamesM0000", "moreGamesM"));
    _moreGames->setPosition(4, 240);
}

void Intro::showSoundButtons() {
    // The sound counts as on only at a volume of exactly 1; any other value shows the off button.
    const bool on = SoundMgr::getInstance().volume() == 1;
    _soundOn->visible = on;
    _soundOff->visible = !on;
}

void Intro::initialize() {
    visible = true;
    // The version may have been read after the screen was built.
    char versionText[64];
    std::snprintf(versionText, sizeof versionText, "Ver. %s%g", AppSettings::GAME_PUB.c_str(),
                  AppSettings::GAME_VERSION);
    _version->setText(versionText);
    showSoundButtons();
    if (SoundMgr::getInstance().volume() == 1)
        SoundMgr::getInstance().playMSound(SoundMgr::INTRO_BGM);

    _title->y = -_title->height();
    eng::Juggler::main()
        .tween(_title, 1.5, eng::Ease::BounceOut)
        .animate(eng::TweenProperty::Y, 10);

    _pulsing = true;
    _frameListener = addEventListener(eng::Event::ENTER_FRAME, [this](eng::Event&) {
        if (!_pulsing) return;
        _angle += 0.1f;
        _tapToStart->setScale(1 + 0.05f * std::sin(_angle));
    });
    listen();
    _tryCnt = 0;
    AdMgr::getInstance().visibleAd(true);
    eng::Trace::emit("screen", {{"screen", "intro"}});
    eng::Runtime::shared().announceScreen("title");
}

void Intro::listen() {
    _bgListener = _background->addEventListener(eng::TouchEvent::TOUCH, [this](eng::Event& e) {
        auto& te = static_cast<eng::TouchEvent&>(e);
        if (!te.getTouch(_background, eng::TouchPhase::Ended)) return;
        // Once: the start check runs its tries by itself from here.
        _background->removeEventListener(eng::TouchEvent::TOUCH, _bgListener);
        // Zero tells unlisten() that this listener is already gone.
        _bgListener = 0;
        chkAndGoIngame();
    });
    _onListener = _soundOn->addEventListener(eng::Event::TRIGGERED, [this](eng::Event&) {
        SoundMgr::getInstance().setVolume(0);
        showSoundButtons();
    });
    _offListener = _soundOff->addEventListener(eng::Event::TRIGGERED, [this](eng::Event&) {
        SoundMgr::getInstance().setVolume(1);
        showSoundButtons();
    });
    _moreListener = _moreGames->addEventListener(
        eng::Event::TRIGGERED, [](eng::Event&) { ConnectMgr::getInstance().linkMoreGames(); });
}

void Intro::unlisten() {
    if (_bgListener) _background->removeEventListener(eng::TouchEvent::TOUCH, _bgListener);
    _soundOn->removeEventListener(eng::Event::TRIGGERED, _onListener);
    _soundOff->removeEventListener(eng::Event::TRIGGERED, _offListener);
    _moreGames->removeEventListener(eng::Event::TRIGGERED, _moreListener);
    _bgListener = _onListener = _offListener = _moreListener = 0;
}

void Intro::disposeTemporarily() {
    visible = false;
    HouseAdMgr::getInstance().hide();
    unlisten();
    _pulsing = false;
    if (_frameListener) removeEventListener(eng::Event::ENTER_FRAME, _frameListener);
    _frameListener = 0;
}

// Calls itself again until an ad is preloaded or the tries are used up. With START_TRIES at 5 and
// a one-second gap, the checks fall about 0, 1, 2, 3 and 4 seconds after the tap, and the fifth
// goes on without an ad, so a failed load cannot hold the player here.
void Intro::chkAndGoIngame() {
    if (_main) _main->showLoading();
    ++_tryCnt;
    eng::Trace::emit("startCheck", {{"try", _tryCnt}});
    if (AdMgr::getInstance().havePreload() || _tryCnt >= START_TRIES) {
        if (_main) _main->hideLoading();
        // The sounds stop before the event goes out; stopping them afterwards would also cut off
        // whatever a handler of the event had just started.
        SoundMgr::getInstance().stopAll();
        NavigationEvent event(NavigationEvent::CHANGE_SCREEN, {"introToGame"}, true);
        dispatchEvent(event);
        return;
    }
    eng::Juggler::main().delayCall(*this, 1.0, [this] { chkAndGoIngame(); });
}

}  // namespace lumo
