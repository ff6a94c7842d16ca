#include "engine/services/Toast.h"

#include <algorithm>

#include "engine/animation/Juggler.h"
#include "engine/classic/ColorTransformTween.h"
#include "engine/classic/Shape.h"
#include "engine/classic/Sprite.h"
#include "engine/classic/Stage.h"
#include "engine/classic/TextField.h"
#include "engine/platform/App.h"
#include "engine/runner/Trace.h"

namespace eng {

Toast& Toast::shared() {
    static Toast t;
    return t;
}

bool Toast::showing() const {
    return _box && _box->visible;
}

void Toast::build() {
    App* app = App::current();
    // The box belonged to an app that has ended (its layer and clock are gone with it).
    if (_box && _boxLife.expired()) {
        _box = nullptr;
        _panel = nullptr;
        _text = nullptr;
        _hideCall = 0;
    }
    if (!app || _box) return;
    auto box = std::make_unique<classic::Sprite>();
    box->name = "toast";
    box->mouseEnabled = false;
    _panel = box->addChild(std::make_unique<classic::Shape>());
    _text = box->addChild(std::make_unique<classic::TextField>(400));
    _text->font = "Verdana";
    _text->color = 0xFFFFFF;
    _text->align = HAlign::Center;
    _text->multiline = true;
    _box = app->classicStage().root().addChild(std::move(box));
    _boxLife = _box->lifeToken();
}

void Toast::show(const std::string& message) {
    _message = message;
    Trace::emit("toast", {{"text", message}});
    build();
    if (!_box) return;  // no window: traced only
    App* app = App::current();
    auto& root = app->classicStage().root();
    // On top of whatever popup opened since.
    auto self = root.removeChild(_box);
    _box = root.addChild(
        std::unique_ptr<classic::Sprite>(static_cast<classic::Sprite*>(self.release())));

    const float w = static_cast<float>(app->framebufferWidth());
    const float h = static_cast<float>(app->framebufferHeight());
    const float unit = std::max(0.5f, w / 480.0f);
    _text->fieldWidth = 380 * unit;
    _text->size = static_cast<int>(18 * unit);
    _text->text = message;
    // Lines break between words once the text is wider than the field; the pill hugs the widest
    // line, and the field centres every line on the pill's middle.
    _text->multiline = true;
    const float tw = _text->textWidth();
    const float th = _text->textHeight();
    const float padX = 18 * unit, padY = 6 * unit;
    _text->x = -_text->fieldWidth / 2;
    _text->y = -th / 2;
    _panel->graphics.clear();
    _panel->graphics.beginFill(0x2B1D14, 0.85f);
    // A capsule around one line; rounded corners that stay clear of the words around several.
    _panel->graphics.drawRoundRect(-tw / 2 - padX, -th / 2 - padY, tw + 2 * padX, th + 2 * padY,
                                   std::min(th + 2 * padY, 40 * unit));
    _panel->graphics.endFill();
    // The pill's lower edge stands just above the lowest row of buttons (the ending's, from 620 of
    // 800) and grows upwards with its lines, so a notice never hides a button or the ad strip.
    _box->x = w / 2;
    _box->y = h * BOTTOM_EDGE - th / 2 - padY;
    _box->visible = true;
    // Stop the fade of the last notice, which would otherwise carry on into this one.
    _box->colorTransform = {};
    _box->tweenColorTransform({}, 0);

    Juggler& juggler = Juggler::main();
    if (_hideCall) juggler.removeByID(_hideCall);
    _hideCall = juggler.delayCall(*_box, SHOW_SECONDS, [this] { hide(); });
}

void Toast::hide() {
    _hideCall = 0;
    // A short fade; the box stays in the layer for the next notice.
    classic::ColorTransform gone;
    gone.alphaMultiplier = 0;
    _box->tweenColorTransform(gone, FADE_SECONDS);
    _hideCall = Juggler::main().delayCall(*_box, FADE_SECONDS, [this] {
        _hideCall = 0;
        _box->visible = false;
    });
}

}  // namespace eng
