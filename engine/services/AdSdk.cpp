/*
 * Plays an ad network: a request is noted, answered after a delay through AdOverlay::later(), and
 * the answer draws a panel or reports a failure. Banners live in a map by name, each with the
 * number of its latest request; the single interstitial moves from loading to ready to showing.
 * The fill setting decides how long an answer takes and whether it brings an ad. Events go to the
 * trace first and then to the listener, after the state has changed, so a listener can call
 * straight back in.
 */
#include "engine/services/AdSdk.h"

#include <algorithm>
#include <stdexcept>

#include "engine/classic/Sprite.h"
#include "engine/platform/App.h"
#include "engine/runner/Trace.h"
#include "engine/services/AdOverlay.h"

namespace eng {

namespace {
const char* sizeName(AdSdk::Size size) {
    return size == AdSdk::Size::MediumRectangle ? "300x250" : "smart";
}
}  // namespace

AdSdk& AdSdk::shared() {
    static AdSdk sdk;
    return sdk;
}

AdSdk::Fill AdSdk::parseFill(const std::string& text) {
    if (text == "fill") return Fill::Fill;
    if (text == "nofill") return Fill::NoFill;
    if (text == "slow") return Fill::Slow;
    throw std::invalid_argument("ad fill must be fill, nofill or slow, got '" + text + "'");
}

const char* AdSdk::eventName(Event event) {
    switch (event) {
        case Event::InterstitialReceived:
            return "interstitialReceived";
        case Event::InterstitialFailed:
            return "interstitialFailed";
        case Event::InterstitialOpened:
            return "interstitialOpened";
        case Event::InterstitialDismissed:
            return "interstitialDismissed";
        case Event::InterstitialLeftApplication:
            return "interstitialLeftApplication";
        case Event::BannerReceived:
            return "bannerReceived";
        case Event::BannerFailed:
            return "bannerFailed";
        case Event::BannerDismissed:
            return "bannerDismissed";
        case Event::BannerLeftApplication:
            return "bannerLeftApplication";
    }
    return "";
}

// Runs before the state is used, because the panel pointers died with the old app's layer: they
// are forgotten here, not removed. Units, listener and the request counter carry over to the new
// app.
void AdSdk::check() {
    const uint64_t gen = AdOverlay::shared().generation();
    if (gen == _generation) return;
    // A new app: nothing loaded, nothing shown, and its own fill setting.
    _generation = gen;
    _fillSet = false;
    _banners.clear();
    _loading = _ready = false;
    _interstitial = nullptr;
}

AdSdk::Fill AdSdk::fill() {
    check();
    // A fill set by setFill() wins, then the app's option. A misspelt option throws from here, on
    // the first call that needs the fill.
    if (_fillSet) return _fill;
    App* app = App::current();
    if (!app) return Fill::NoFill;
    const std::string& opt = app->options().ads;
    // Unset: test ads fill a window someone looks at, and stay away from headless runs.
    return opt.empty() ? (app->options().headless ? Fill::NoFill : Fill::Fill) : parseFill(opt);
}

void AdSdk::setFill(Fill fill) {
    check();
    _fill = fill;
    _fillSet = true;
}

double AdSdk::answerSeconds() {
    // NoFill also waits LOAD_SECONDS before it fails; Slow waits SLOW_SECONDS and then does bring
    // an ad.
    return fill() == Fill::Slow ? SLOW_SECONDS : LOAD_SECONDS;
}

void AdSdk::emit(Event event, const std::string& name) {
    Trace::emit("adSdk", {{"event", eventName(event)}, {"banner", name}});
    if (_listener) _listener(event, name);
}

void AdSdk::setListener(Listener listener) {
    _listener = std::move(listener);
}

void AdSdk::setUnits(const std::string& bannerUnit, const std::string& interstitialUnit) {
    check();
    _bannerUnit = bannerUnit;
    _interstitialUnit = interstitialUnit;
}

AdSdk::Box AdSdk::placeBanner(Size size, int position, int offset, int sw, int sh) {
    // Sizes and offsets are in units of 1/480 of the window's shorter side. In a 960 by 1440
    // window the unit is 2, so a medium rectangle is 600 by 500 pixels.
    const float unit = std::min(sw, sh) / 480.f;
    float w = 300 * unit, h = 250 * unit;
    if (size == Size::SmartBanner) {
        w = static_cast<float>(sw);
        h = std::max(32.f, sh * 0.055f);
    }
    // Codes outside 1 to 9 go to the nearest end. Code 8 gives p = 7, column 1 and row 2: in the
    // 960 by 1440 window x is 180 and y is 940, and an offset of 10 lifts y to 920.
    const int p = std::clamp(position, 1, 9) - 1;
    const int col = p % 3, row = p / 3;
    float x = col == 0 ? 0 : col == 1 ? (sw - w) / 2 : sw - w;
    float y = row == 0 ? 0 : row == 1 ? (sh - h) / 2 : sh - h;
    // The offset moves the banner away from its edge (down from the top and the middle).
    y += (row == 2 ? -offset : offset) * unit;
    return {x, y, w, h};
}

void AdSdk::showBanner(Size size, int position, int offset, const std::string& name) {
    check();
    auto& b = _banners[name];
    if (b.panel) AdOverlay::shared().remove(b.panel);
    // The old panel is gone at once and the new one comes with the answer, so nothing shows in
    // between. The number is unique across names, so an answer to request 1 finds 2 after a hide
    // and a new show, and does nothing.
    b = Banner{size, position, offset, _bannerUnit, ++_requests, nullptr};
    Trace::emit("adSdk", {{"call", "showBanner"},
                          {"banner", name},
                          {"size", sizeName(size)},
                          {"position", position},
                          {"offset", offset},
                          {"unit", _bannerUnit}});
    const uint64_t request = b.request;
    // Settled at request time: a setFill() made while the answer is pending does not change it.
    const bool fills = fill() != Fill::NoFill;
    AdOverlay::shared().later(answerSeconds(), [this, name, request, fills] {
        auto it = _banners.find(name);
        if (it == _banners.end() || it->second.request != request) return;  // hidden or replaced
        if (!fills) {
            emit(Event::BannerFailed, name);
            return;
        }
        // Drawn before the event, so bannerShown() is already true for the listener.
        drawBanner(name);
        emit(Event::BannerReceived, name);
    });
}

// Counts on a running app and an existing entry, both given when the answer in showBanner() calls
// it. The window is measured now, not at request time.
void AdSdk::drawBanner(const std::string& name) {
    App* app = App::current();
    auto& b = _banners[name];
    const Box box = placeBanner(b.size, b.position, b.offset, app->framebufferWidth(),
                                app->framebufferHeight());
    const bool medium = b.size == Size::MediumRectangle;
    const std::string label = medium ? "TEST AD\nmedium rectangle 300 x 250" : "TEST AD  banner";
    b.panel = AdOverlay::shared().addPanel(
        name.empty() ? "adBanner" : "adBanner_" + name, box.x, box.y, box.w, box.h,
        medium ? 0x2F6FB0 : 0x3C8D5A, label, [this, name] {
            Trace::emit("adSdk", {{"call", "bannerClick"}, {"banner", name}});
            emit(Event::BannerLeftApplication, name);
        });
}

void AdSdk::hideBanner(const std::string& name) {
    check();
    Trace::emit("adSdk", {{"call", "hideBanner"}, {"banner", name}});
    auto it = _banners.find(name);
    if (it == _banners.end()) return;
    if (it->second.panel) AdOverlay::shared().remove(it->second.panel);
    // Erasing the entry also cancels an answer still on its way, since that looks the name up
    // again. The listener gets no event.
    _banners.erase(it);
}

bool AdSdk::bannerShown(const std::string& name) {
    check();
    auto it = _banners.find(name);
    // An entry without a panel is still waiting for its answer or got no fill, so it does not
    // count as shown.
    return it != _banners.end() && it->second.panel;
}

void AdSdk::cacheInterstitial() {
    check();
    Trace::emit("adSdk", {{"call", "cacheInterstitial"}, {"unit", _interstitialUnit}});
    // One interstitial at a time: a call while one is loading or ready is traced but brings no
    // further event.
    if (_loading || _ready) return;
    _loading = true;
    const bool fills = fill() != Fill::NoFill;
    const uint64_t gen = _generation;
    AdOverlay::shared().later(answerSeconds(), [this, fills, gen] {
        if (gen != _generation) return;
        _loading = false;
        // After a failure both flags are false, so the next cacheInterstitial() starts a new
        // request.
        _ready = fills;
        emit(fills ? Event::InterstitialReceived : Event::InterstitialFailed);
    });
}

bool AdSdk::isInterstitialReady() {
    check();
    return _ready;
}

bool AdSdk::interstitialShowing() {
    check();
    return _interstitial != nullptr;
}

void AdSdk::showInterstitial() {
    check();
    Trace::emit("adSdk", {{"call", "showInterstitial"}, {"ready", _ready}});
    App* app = App::current();
    if (!_ready || _interstitial || !app) return;
    // Each cached ad shows once. As the flag is cleared here, the next one can be cached while
    // this one is still open.
    _ready = false;
    auto& overlay = AdOverlay::shared();
    _interstitial =
        overlay.addPanel("adInterstitial", 0, 0, static_cast<float>(app->framebufferWidth()),
                         static_cast<float>(app->framebufferHeight()), 0x6A3FA0,
                         "TEST AD\ninterstitial\n\n(tap X to close)", [this] {
                             Trace::emit("adSdk", {{"call", "interstitialClick"}});
                             emit(Event::InterstitialLeftApplication);
                         });
    // Paired with the releaseSceneInput() in the close handler; a path that closes the ad without
    // it would leave the scene without input.
    overlay.holdSceneInput();
    overlay.addCloseButton(*_interstitial, "adClose", [this] {
        auto& ov = AdOverlay::shared();
        // This runs inside the click of a button on the panel, which works because remove() only
        // detaches the panel and destroys it later.
        ov.remove(_interstitial);
        // Cleared before the event, so that a listener may show the next ready ad from its
        // dismissed handler.
        _interstitial = nullptr;
        ov.releaseSceneInput();
        emit(Event::InterstitialDismissed);
    });
    emit(Event::InterstitialOpened);
}

}  // namespace eng
