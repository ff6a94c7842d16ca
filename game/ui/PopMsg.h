#pragma once

#include <string>

#include "engine/classic/Sprite.h"

#include "engine/animation/ValueTween.h"

namespace eng::classic {
class SimpleButton;
class TextField;
}  // namespace eng::classic

namespace lumo {

class AppHost;

// The message box of the classic layer for network and version problems. Its units are design
// units scaled by the screen width / 480; while it is open the GPU scene takes no touches.
class PopMsg : public eng::classic::Sprite {
  public:
    PopMsg(AppHost* main, int screenWidth);

    // The name of the OK button while it quits the game (the second connection error).
    static constexpr const char* QUIT_OK = "okQuit";

    void init(const std::string& type);
    const std::string& type() const { return _type; }
    float dScale() const { return _dScale; }
    // The text of a popup type in a language ("ko" or anything else).
    static std::string textFor(const std::string& type, const std::string& lang);

  private:
    void okClicked();
    void close();

    AppHost* _main;
    float _dScale;
    std::string _type;
    eng::classic::TextField* _message = nullptr;
    eng::classic::SimpleButton* _ok = nullptr;
    bool _okActive = false;
    std::unique_ptr<eng::ValueTween> _scaleTween;
};

}  // namespace lumo
