/*
 * Builds a message box once and reuses it for each problem type. The constructor lays out
 * backdrop, picture, text and OK button; init() then picks the text for a type, starts the opening
 * animation and turns off the game's touches. A tap on OK reaches okClicked() only while _okActive
 * is set, and the stored _type decides what follows. Of the three types handled there, conn_err
 * alone goes through close(), which gives the touches back.
 */
#include "game/ui/PopMsg.h"

#include <algorithm>

#include "engine/animation/Juggler.h"
#include "engine/animation/ValueTween.h"
#include "engine/classic/Bitmap.h"
#include "engine/classic/MouseEvent.h"
#include "engine/classic/Shape.h"
#include "engine/classic/SimpleButton.h"
#include "engine/classic/TextField.h"
#include "engine/platform/Runtime.h"
#include "engine/runner/Trace.h"
#include "game/AppSettings.h"
#include "game/Assets.h"
#include "game/manager/AppHost.h"
#include "game/manager/SoundMgr.h"
#include "game/net/ConnectMgr.h"
#include "game/ui/PopExit.h"

namespace lumo {

namespace cl = eng::classic;

namespace {
std::unique_ptr<cl::Bitmap> bitmap(const char* name) {
    auto b = std::make_unique<cl::Bitmap>(Assets::getBitmap(name), true);
    return b;
}
// Centres a picture on its own origin (the art's anchor is its centre).
void centre(cl::DisplayObject& obj) {
    auto r = obj.localBounds();
    obj.x = -r.width / 2;
    obj.y = -r.height / 2;
}
}  // namespace

// A language other than "ko" gets the English text, and an unknown type gives an empty string.
std::string PopMsg::textFor(const std::string& type, const std::string& lang) {
    const bool ko = lang == "ko";
    if (type == "conn_err" || type == "conn_err2")
        return ko ? "네트워크 접속이 원활하지 않습니다.\n잠시 후에 다시 실행해주세요."
                  : "Network connection error.";
    if (type == "ver_err")
        return ko ? "새로운 버전으로 업데이트가 필요합니다.\n\"OK\"를 눌러서 확인해보세요."
                  : "New version released.\n Press the OK button to update.";
    return "";
}

// A screen 720 wide gives a scale of 1.5. The children are placed in unscaled design units around
// the popup's origin.
PopMsg::PopMsg(AppHost* main, int screenWidth)
    : _main(main), _dScale(static_cast<float>(screenWidth) / 480.f) {
    name = "popMsg";
    auto backdrop = std::make_unique<cl::Shape>();
    backdrop->graphics.beginFill(0x000000, 0.2f);
    backdrop->graphics.drawRect(-1200, -1600, 2400, 3200);
    backdrop->graphics.endFill();
    addChild(std::move(backdrop));

    auto bg = bitmap("PopBg");
    centre(*bg);
    addChild(std::move(bg));

    auto message = std::make_unique<cl::TextField>(400, 150);
    message->name = "message";
    message->font = "GodoB";
    message->size = 20;
    message->bold = true;
    message->color = 0xFFFFFF;
    message->align = eng::HAlign::Center;
    message->multiline = true;
    message->mouseEnabled = false;
    // Half the 400 x 150 field, so it is centred on x 0 and y -41.
    message->x = -200;
    message->y = -41 - 75;
    _message = addChild(std::move(message));

    auto ok = std::make_unique<cl::SimpleButton>(bitmap("OkBtn0"), bitmap("OkBtn0"),
                                                 bitmap("OkBtn1"), bitmap("OkBtn1"));
    ok->name = "okBtn";
    ok->x = -75;
    ok->y = 94 - 31;
    _ok = addChild(std::move(ok));
    _ok->addEventListener(cl::MouseEvent::CLICK, [this](eng::Event&) {
        if (_okActive) okClicked();
    });
}

void PopMsg::init(const std::string& type) {
    // The height takes its final scale at once while the width grows from 0.5, so the box opens
    // sideways.
    scaleX = 0.5f;
    scaleY = _dScale;
    auto& juggler = eng::Juggler::main();
    _scaleTween =
        std::make_unique<eng::ValueTween>(*this, &scaleX, _dScale, 0.2, eng::Ease::BackOut);
    // The juggler gets a bare pointer; the member keeps the tween alive after init() returns.
    juggler.add(_scaleTween.get());
    _message->visible = false;
    _type = type;
    // Set before y is worked out, which depends on this text's height: 50 units give -41 - 25 =
    // -66, and 150 or more give -116.
    _message->text = textFor(type, AppSettings::LANG);
    // The message box's 150 units are a frame: centre the text lines inside it.
    _message->y = -41 - std::min(150.f, _message->textHeight()) / 2;
    // The OK that quits goes by a name of its own, which a monkey run keeps its fingers off.
    _ok->name = type == "conn_err2" ? QUIT_OK : "okBtn";
    _ok->visible = true;
    SoundMgr::getInstance().playCSound(SoundMgr::C_WARN);
    // The delay equals the tween's duration, so the text is not seen while the box is still being
    // stretched.
    juggler.delayCall(*this, 0.2, [this] { _message->visible = true; });
    _okActive = true;
    if (_main) _main->touchableGame(false);
    visible = true;
    eng::Trace::emit("popup", {{"popup", "message"}, {"type", type}, {"text", _message->text}});
}

void PopMsg::okClicked() {
    eng::Trace::emit("popupButton", {{"popup", "message"}, {"type", _type}, {"button", "ok"}});
    if (_type == "conn_err") {
        SoundMgr::getInstance().playCSound(SoundMgr::C_CLICK);
        close();
    } else if (_type == "ver_err") {
        ConnectMgr::getInstance().linkMarket();
    } else if (_type == "conn_err2") {
        PopExit::exitFunc();
    }
}

void PopMsg::close() {
    // Makes further taps do nothing until the next init().
    _okActive = false;
    if (_main) _main->touchableGame(true);
    visible = false;
}

}  // namespace lumo
