#include "engine/platform/WebPage.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>

#include "engine/platform/App.h"
#include "engine/runner/Trace.h"

// The page's script answers these (page.js); each is safe to call before it has loaded.
EM_JS(void, lumo_web_await_frame, (), {
    Asyncify.handleSleep(function(wakeUp) { requestAnimationFrame(function() { wakeUp(); }); });
});
EM_JS(void, lumo_web_call, (const char* name, const char* text, int number), {
    var page = Module["lumoPage"];
    var f = page && page[UTF8ToString(name)];
    if (f) f(UTF8ToString(text), number);
});
EM_JS(int, lumo_web_screen_fit, (int* width, int* height), {
    var ratio = window.devicePixelRatio || 1;
    var s = window.screen || {};
    var a = s.width || window.innerWidth || 480, b = s.height || window.innerHeight || 800;
    var shortSide = Math.min(a, b), longSide = Math.max(a, b);
    var w = Math.min(shortSide, longSide * 0.6);
    // At most 1440 pixels wide: beyond that a phone's eye sees no difference.
    var px = Math.min(1440, Math.round(w * ratio));
    HEAP32[width >> 2] = px;
    HEAP32[height >> 2] = Math.round(px / 0.6);
    return 1;
});

namespace eng {

namespace {

bool gDriven = false;
bool gLoopEnded = false;

void frame(void* arg) {
    auto* app = static_cast<App*>(arg);
    if (app->runFrame()) return;
    emscripten_cancel_main_loop();
    WebPage::ended(0);
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    // Hidden pages get no animation frames: the game hears of it at once, not at the next one.
    if (App* app = App::current()) app->setActive(!e->hidden);
    if (e->hidden) WebPage::storageChanged();
    return EM_FALSE;
}

}  // namespace

int WebPage::run(App& app) {
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibility);
    lumo_web_call("started", "", 0);
    AppDelegate* delegate = app.delegate();
    gDriven = true;
    const bool drove = delegate && delegate->drive(app);
    gDriven = false;
    if (drove) {
        ended(0);
        return 0;
    }
    emscripten_set_main_loop_arg(frame, &app, 0, 0);
    return 0;
}

void WebPage::awaitFrameIfDriven() {
    if (gDriven) lumo_web_await_frame();
}

void WebPage::canvasSize(int& width, int& height) {
    lumo_web_screen_fit(&width, &height);
}

void WebPage::traceToConsole() {
    Trace::setSink([](const std::string& line) { std::printf("lumo-trace %s\n", line.c_str()); });
}

void WebPage::announce(const std::string& state) {
    std::printf("lumo-state %s\n", state.c_str());
    lumo_web_call("state", state.c_str(), 0);
}

void WebPage::storageChanged() {
    lumo_web_call("storageChanged", "", 0);
}

void WebPage::ended(int exitCode) {
    if (gLoopEnded) return;
    gLoopEnded = true;
    std::printf("lumo-state ended\nlumo-exit %d\n", exitCode);
    std::fflush(stdout);
    lumo_web_call("ended", "", exitCode);
}

}  // namespace eng

// The page's history BACK (page.js).
extern "C" EMSCRIPTEN_KEEPALIVE void lumo_web_back() {
    if (eng::App* app = eng::App::current()) app->pressBack();
}
