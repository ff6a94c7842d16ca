/*
 * Connects the running App to the browser page through small JavaScript bridges. WebPage::run
 * either lets the delegate step its own frames, pausing in awaitFrameIfDriven, or hands frame() to
 * the browser's main loop. Calls to the page go out by name through Module.lumoPage; the page
 * calls back through the two exported C functions at the end, which act on App::current().
 * File-level globals hold the pacing of a driven run, the one pending photo callback and the flag
 * that lets only the first end or failure be reported.
 */
#include "engine/platform/WebPage.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/platform/App.h"
#include "engine/platform/WebVibration.h"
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
// HEAPU8.slice copies the bytes, so the caller may free its buffer as soon as this returns.
EM_JS(void, lumo_web_file,
      (const char* kind, const char* name, const uint8_t* data, int size, const char* title,
       const char* text),
      {
          var page = Module["lumoPage"];
          if (page && page.file)
              page.file(UTF8ToString(kind), UTF8ToString(name), HEAPU8.slice(data, data + size),
                        UTF8ToString(title), UTF8ToString(text));
      });
EM_JS(void, lumo_web_vibrate, (int ms), {
    if (navigator.vibrate) navigator.vibrate(ms);
});
// A whole number from 1 to 60: a missing, zero or non-numeric setting gives 1, and 2.9 gives 2.
EM_JS(int, lumo_web_speed, (), {
    var n = Math.floor(Number(Module["lumoSpeed"]) || 1);
    return Math.max(1, Math.min(n, 60));
});
// Sorting the sides makes the result the same in either orientation. A 360 x 800 screen at ratio 3
// gives 1080 x 1800; a 768 x 1024 one at ratio 2 is limited by its height, 614.4 wide, and gives
// 1229 x 2048. The pointers are byte addresses, hence the shift by 2 to index HEAP32.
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
// A driven run may take several frames of 1/60 s each animation frame, drawing the last.
int gSpeed = 1;
// Position of the next driven frame in its batch, from 0 to gSpeed - 1.
int gFrameInBatch = 0;
bool gDrawThis = true;
std::function<void(const std::filesystem::path&)> gPhotoChosen;
constexpr const char* kPickedPhoto = "/tmp/picked-photo";

void sendFile(const char* kind, const std::filesystem::path& file, const std::string& title,
              const std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::printf("[WebPage] cannot read %s\n", file.c_str());
        return;
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    lumo_web_file(kind, file.filename().c_str(), bytes.data(), static_cast<int>(bytes.size()),
                  title.c_str(), text.c_str());
}

// Runs once per animation frame until runFrame returns false; the loop is cancelled first, so no
// further frame reaches the finished app.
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
    Haptic::shared().setMotor(std::make_unique<WebVibration>());
    lumo_web_call("started", "", 0);
    AppDelegate* delegate = app.delegate();
    gDriven = true;
    gSpeed = lumo_web_speed();
    // True means the delegate has already run the game to its end inside this call.
    const bool drove = delegate && delegate->drive(app);
    gDriven = false;
    if (drove) {
        ended(0);
        return 0;
    }
    // Rate 0 follows requestAnimationFrame, and the last 0 makes this call return instead of
    // unwinding the stack, so `app` must outlive run().
    emscripten_set_main_loop_arg(frame, &app, 0, 0);
    return 0;
}

void WebPage::awaitFrameIfDriven() {
    if (!gDriven) return;
    // Only a batch's first frame waits. At speed 3, frames 0, 1 and 2 share one animation frame
    // and only frame 2 is drawn.
    if (gFrameInBatch == 0) lumo_web_await_frame();
    gDrawThis = gFrameInBatch == gSpeed - 1;
    gFrameInBatch = (gFrameInBatch + 1) % gSpeed;
}

double WebPage::fixedStep() {
    return gDriven && gSpeed > 1 ? 1.0 / 60 : 0;
}

bool WebPage::drawsThisFrame() {
    return !gDriven || gDrawThis;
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

void WebPage::offerDownload(const std::filesystem::path& file) {
    sendFile("download", file, "", "");
}

void WebPage::share(const std::filesystem::path& file, const std::string& title,
                    const std::string& text) {
    sendFile("share", file, title, text);
}

void WebPage::pickPhoto(std::function<void(const std::filesystem::path&)> chosen) {
    // Stored before the page is asked; a second pick replaces a callback still waiting.
    gPhotoChosen = std::move(chosen);
    lumo_web_call("pickPhoto", kPickedPhoto, 0);
}

void WebPage::vibrate(double seconds) {
    // Seconds to the nearest millisecond: 0.0256 becomes 26.
    lumo_web_vibrate(static_cast<int>(seconds * 1000 + 0.5));
}

void WebPage::failed(const std::string& reason) {
    if (gLoopEnded) return;
    gLoopEnded = true;
    std::printf("lumo-state error %s\n", reason.c_str());
    std::fflush(stdout);
    lumo_web_call("failed", reason.c_str(), 1);
}

void WebPage::ended(int exitCode) {
    if (gLoopEnded) return;
    gLoopEnded = true;
    std::printf("lumo-state ended\nlumo-exit %d\n", exitCode);
    std::fflush(stdout);
    lumo_web_call("ended", "", exitCode);
}

}  // namespace eng

// The page wrote the photo the player picked to the path pickPhoto gave it (page.js).
extern "C" EMSCRIPTEN_KEEPALIVE void lumo_web_picked_photo() {
    // Taken out before it runs, so the callback may itself call pickPhoto without its new callback
    // being cleared. Without a current App the pick is dropped.
    auto chosen = std::move(eng::gPhotoChosen);
    eng::gPhotoChosen = nullptr;
    if (chosen && eng::App::current()) chosen(eng::kPickedPhoto);
}

// The page's history BACK (page.js).
extern "C" EMSCRIPTEN_KEEPALIVE void lumo_web_back() {
    if (eng::App* app = eng::App::current()) app->pressBack();
}
