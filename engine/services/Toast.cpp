#include "engine/services/Toast.h"

#include <algorithm>
#include <optional>
#include <sstream>
#include <vector>

#include "engine/animation/Juggler.h"
#include "engine/classic/ColorTransformTween.h"
#include "engine/classic/Shape.h"
#include "engine/classic/Sprite.h"
#include "engine/classic/Stage.h"
#include "engine/classic/TextField.h"
#include "engine/platform/App.h"
#include "engine/runner/Trace.h"

namespace eng {

namespace {

constexpr const char* kEllipsis = "...";

// The text's characters, each a whole UTF-8 sequence, so that no cut splits one.
std::vector<std::string> characters(const std::string& text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        size_t n = 1;
        while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

std::string joined(const std::vector<std::string>& chars, size_t from, size_t to) {
    std::string out;
    for (size_t i = from; i < to; ++i) out += chars[i];
    return out;
}

// The largest count in [0, n] for which `fits` holds (it holds for all smaller counts), or
// nullopt when not even 0 fits.
template <typename Fits>
std::optional<size_t> largestFitting(size_t n, Fits fits) {
    if (!fits(0)) return std::nullopt;
    size_t lo = 0, hi = n;
    while (lo < hi) {
        const size_t mid = (lo + hi + 1) / 2;
        if (fits(mid))
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

}  // namespace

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
    _text->text = fitted(message);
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

bool Toast::fitsTwoLines(const std::string& text) {
    // A word wider than the field would shrink the whole text: each must fit on a line.
    classic::TextField word(_text->fieldWidth);
    word.font = _text->font;
    word.size = _text->size;
    std::istringstream words(text);
    for (std::string w; words >> w;) {
        word.text = w;
        if (word.textWidth() > _text->fieldWidth) return false;
    }
    _text->text = "A\nA";
    const float twoLines = _text->textHeight();
    _text->text = text;
    return _text->textHeight() <= twoLines;
}

std::string Toast::fitted(const std::string& message) {
    if (fitsTwoLines(message)) return message;
    // A saved file's path: its start and its file name tell the most, the folders between least.
    size_t path = std::string::npos;
    if (message.rfind('/', 0) == 0 || message.rfind("~/", 0) == 0)
        path = 0;
    else if (const size_t at = message.find(" /"); at != std::string::npos)
        path = at + 1;
    else if (const size_t home = message.find(" ~/"); home != std::string::npos)
        path = home + 1;
    if (path != std::string::npos) {
        const std::string before = message.substr(0, path);
        const std::vector<std::string> chars = characters(message.substr(path));
        auto shortened = [&](size_t kept) {
            const size_t head = kept / 2;
            return before + joined(chars, 0, head) + kEllipsis +
                   joined(chars, chars.size() - (kept - head), chars.size());
        };
        if (auto kept =
                largestFitting(chars.size(), [&](size_t k) { return fitsTwoLines(shortened(k)); }))
            return shortened(*kept);
    }
    const std::vector<std::string> chars = characters(message);
    auto cut = [&](size_t kept) { return joined(chars, 0, kept) + kEllipsis; };
    const auto kept = largestFitting(chars.size(), [&](size_t k) { return fitsTwoLines(cut(k)); });
    return cut(kept.value_or(0));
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
