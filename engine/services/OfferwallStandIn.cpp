/*
 * Plays the load, show and close cycle of a full-screen ad on the shared overlay. A call first
 * drops state left from another overlay generation; prepare() then starts a timed load, whose
 * callback reports the result and may go straight on to show(). The timer and the close button
 * hold weak references to the state, so they do nothing once the context is gone.
 */
#include "engine/services/OfferwallStandIn.h"

#include "engine/classic/Sprite.h"
#include "engine/platform/App.h"
#include "engine/runner/Trace.h"
#include "engine/services/AdOverlay.h"
#include "engine/services/AdSdk.h"

namespace eng {

struct OfferwallStandIn::State {
    uint64_t generation = 0;
    bool loading = false;
    bool ready = false;
    bool showWhenLoaded = false;
    classic::Sprite* panel = nullptr;
};

OfferwallStandIn::OfferwallStandIn() : _state(std::make_shared<State>()) {}
OfferwallStandIn::~OfferwallStandIn() = default;

void OfferwallStandIn::check() {
    const uint64_t gen = AdOverlay::shared().generation();
    // A new generation clears the flags and the panel pointer together, so a panel of the old one
    // can't block show().
    if (_state->generation == gen) return;
    *_state = State{};
    _state->generation = gen;
}

ExtensionValue OfferwallStandIn::call(const std::string& function,
                                      const std::vector<ExtensionValue>& args) {
    check();
    if (function != "tnk_incentiveAd") return std::monostate{};
    std::string type = "PREPARE_SHOW";
    if (!args.empty())
        if (auto* s = std::get_if<std::string>(&args[0])) type = *s;
    Trace::emit("offerwall", {{"call", type}, {"ready", _state->ready}});
    if (type == "HAS_AD") return std::string(_state->ready ? "true" : "false");
    if (type == "PREPARE") prepare(false);
    if (type == "SHOW") show();
    if (type == "PREPARE_SHOW") {
        if (_state->ready)
            show();
        else
            prepare(true);
    }
    return std::string();
}

void OfferwallStandIn::prepare(bool showWhenLoaded) {
    auto& state = *_state;
    // The wish to show is sticky: PREPARE_SHOW during a load begun by PREPARE joins that load, and
    // a later PREPARE doesn't take the wish back.
    state.showWhenLoaded = state.showWhenLoaded || showWhenLoaded;
    if (state.loading || state.ready) return;
    App* app = App::current();
    if (!app) return;
    const std::string& opt = app->options().offerwall;
    const AdSdk::Fill fill =
        opt.empty() ? (app->options().headless ? AdSdk::Fill::NoFill : AdSdk::Fill::Fill)
                    : AdSdk::parseFill(opt);
    state.loading = true;
    const double seconds = fill == AdSdk::Fill::Slow ? AdSdk::SLOW_SECONDS : AdSdk::LOAD_SECONDS;
    std::weak_ptr<State> weak = _state;
    AdOverlay::shared().later(seconds, [this, weak, fill] {
        auto s = weak.lock();
        if (!s) return;  // the extension context was closed
        // Cleared before the report, so a status handler that asks for PREPARE after a failed load
        // starts a new one.
        s->loading = false;
        if (fill == AdSdk::Fill::NoFill) {
            s->showWhenLoaded = false;
            reportStatus("tnkFailNoAd", "error");
            return;
        }
        s->ready = true;
        reportStatus("tnkFullOnLoad", "info");
        // Tested after the report: a handler that already called SHOW has cleared the flag, and
        // the ad isn't shown twice.
        if (s->showWhenLoaded) show();
    });
}

void OfferwallStandIn::show() {
    auto& state = *_state;
    App* app = App::current();
    if (!state.ready || state.panel || !app) return;
    // One load pays for one showing, so HAS_AD answers "false" again until another load succeeds.
    state.ready = false;
    state.showWhenLoaded = false;
    auto& overlay = AdOverlay::shared();
    state.panel = overlay.addPanel("offerwallAd", 0, 0, static_cast<float>(app->framebufferWidth()),
                                   static_cast<float>(app->framebufferHeight()), 0xB0502F,
                                   "TEST AD\nofferwall full-screen\n\n(tap X to close)");
    overlay.holdSceneInput();
    std::weak_ptr<State> weak = _state;
    overlay.addCloseButton(*state.panel, "adCloseOfferwall", [this, weak] {
        auto s = weak.lock();
        // The release below must match the single hold made in show(); the panel test keeps a
        // second tap from releasing again.
        if (!s || !s->panel) return;
        auto& ov = AdOverlay::shared();
        ov.remove(s->panel);
        s->panel = nullptr;
        ov.releaseSceneInput();
        reportStatus("tnkOnClose", "info");
    });
}

}  // namespace eng
