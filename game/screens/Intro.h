#pragma once

#include <cstdint>

#include "engine/display/Sprite.h"
#include "engine/events/EventDispatcher.h"

namespace eng {
class Image;
class Button;
class TextField;
}  // namespace eng

namespace lumo {

class AppHost;

// The title screen: title art, version text, the sound switch, more games, and the tap on the
// background that leads into the cooking screen once a full-screen ad had a chance to load.
class Intro : public eng::Sprite {
  public:
    static constexpr int START_TRIES = 5;

    Intro();
    ~Intro() override;

    void setMain(AppHost* main) { _main = main; }
    void initialize();
    void disposeTemporarily();
    void chkAndGoIngame();

    int tryCount() const { return _tryCnt; }

  private:
    void build();
    void listen();
    void unlisten();
    void showSoundButtons();

    AppHost* _main = nullptr;
    eng::Image* _background = nullptr;
    eng::TextField* _version = nullptr;
    eng::Image* _title = nullptr;
    eng::Image* _tapToStart = nullptr;
    eng::Button* _soundOn = nullptr;
    eng::Button* _soundOff = nullptr;
    eng::Button* _moreGames = nullptr;
    float _angle = 0;
    int _tryCnt = 0;
    bool _pulsing = false;
    eng::ListenerId _bgListener = 0, _onListener = 0, _offListener = 0, _moreListener = 0,
                    _frameListener = 0;
};

}  // namespace lumo
