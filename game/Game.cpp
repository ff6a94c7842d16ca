/*
 * Puts the two screens together over several frames and then passes control between them. Repeated
 * buildStep calls create the game screen, let it build itself, then add the intro, the house ad
 * and the mask. Only after that may setMain, init and the pause calls run, since they use both
 * screen pointers unchecked.
 */
#include "game/Game.h"

#include "engine/display/Image.h"
#include "game/Assets.h"
#include "game/Main.h"
#include "game/events/NavigationEvent.h"
#include "game/extensions/ContactMgr.h"
#include "game/manager/HouseAdMgr.h"
#include "game/manager/SoundMgr.h"
#include "game/net/ConnectMgr.h"
#include "game/screens/InGame.h"
#include "game/screens/Intro.h"

namespace lumo {

int Game::maskHeightFor(int dp) {
    return dp > 0 && dp <= 400 ? 44 : 64;
}

Game::Game() {
    name = "game";
    if (Main::PLATFORM == Main::ANDROID && !Main::debug && Main::adFlag)
        _adMaskY = maskHeightFor(ContactMgr::getInstance().getDp());
    // The screens are built by buildStep, a piece a frame, once the root is on the stage.
}

Game::~Game() = default;

bool Game::buildStep() {
    if (!_inGame) {
        // Registered once, as _inGame is null only on the first call. The handler needs _intro,
        // which is made later.
        addEventListener(NavigationEvent::CHANGE_SCREEN, [this](eng::Event& e) {
            auto& nav = static_cast<NavigationEvent&>(e);
            if (nav.params.id != "introToGame") return;
            _intro->disposeTemporarily();
            _inGame->initialize();
        });
        _inGame = addChild(std::make_unique<InGame>());
        _inGame->name = "inGame";
        return true;
    }
    // Asked again even after the intro exists, so it must keep answering false once finished.
    if (_inGame->buildStep()) return true;
    if (_intro) return false;
    _intro = addChild(std::make_unique<Intro>());
    addChild(HouseAdMgr::takeInstance());
    if (_adMaskY > 0) {
        auto mask = std::make_unique<eng::Image>(Assets::getTexture("Bgmask_H"));
        mask->name = "adMask";
        // A 44 high strip starts at 756 on the 800 high stage.
        mask->y = static_cast<float>(800 - _adMaskY);
        adMask = addChild(std::move(mask));
    }
    return true;
}

void Game::setMain(Main* main) {
    _main = main;
    _intro->setMain(main);
    _inGame->setMain(main);
    ConnectMgr::getInstance().setGame(this, main);
}

void Game::init() {
    _intro->initialize();
}

void Game::pauseGame() {
    // If both screens are visible, only the game screen is paused.
    if (_inGame->visible)
        _inGame->pauseGame();
    else if (_intro->visible)
        SoundMgr::getInstance().pauseSound();
}

void Game::continueGame() {
    if (_inGame->visible)
        _inGame->continueGame();
    else if (_intro->visible)
        SoundMgr::getInstance().continueSound();
}

}  // namespace lumo
