#include "engine/platform/App.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <thread>

#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define LUMO_HAS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMO_HAS_ASAN 1
#endif
#endif
#ifdef LUMO_HAS_ASAN
#include <sanitizer/common_interface_defs.h>
#endif

#include "engine/animation/Juggler.h"
#include "engine/classic/Stage.h"
#include "engine/core/Random.h"
#include "engine/display/Stage.h"
#include "engine/net/Http.h"
#include "engine/platform/GlDriverPin.h"
#include "engine/platform/LaunchClock.h"
#include "engine/platform/LazyLibrary.h"
#include "engine/platform/Runtime.h"
#include "engine/render/Painter.h"
#include "engine/runner/AppScriptHost.h"
#include "engine/runner/FrameWatchdog.h"
#include "engine/runner/InputRecorder.h"
#include "engine/runner/InputReplay.h"
#include "engine/runner/Monkey.h"
#include "engine/runner/Script.h"
#include "engine/runner/Trace.h"
#include "engine/sound/Audio.h"
#include "engine/text/TextField.h"
#include "engine/textures/PngWriter.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/WebPage.h"
#endif

namespace eng {

namespace {

App* gCurrent = nullptr;

constexpr unsigned kGlVendor = 0x1F00;
constexpr unsigned kGlRenderer = 0x1F01;
constexpr unsigned kGlVersion = 0x1F02;
// A real frame never advances the clock by more than this (a stall must not skip animations).
constexpr double kMaxFrameTime = 0.1;
constexpr int kHangExitCode = 4;
// The app's own play after the monkey could not reach its goal.
constexpr int kStuckExitCode = 5;

// Where a monkey run stands, for the reports of a crash: read in a signal handler.
std::atomic<bool> gMonkeyOn{false};
std::atomic<uint64_t> gMonkeySeed{0};
std::atomic<int> gMonkeyEvent{0};
std::atomic<bool> gMonkeyDone{false};  // the events are sent, the delegate plays on

// Digits come out lowest first and are then reversed: 305 gives 5, 0, 3 and is written as 305.
// Done by hand because printf may not be called in a signal handler. A uint64_t has at most 20
// digits, so 24 places are enough.
void writeNumber(uint64_t n) {
    char digits[24];
    int len = 0;
    do {
        digits[len++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n > 0 && len < 24);
    char out[24];
    for (int i = 0; i < len; ++i) out[i] = digits[len - 1 - i];
    [[maybe_unused]] auto written = ::write(2, out, static_cast<size_t>(len));
}

void writeText(const char* text) {
    size_t len = 0;
    while (text[len]) ++len;
    [[maybe_unused]] auto written = ::write(2, text, len);
}

// Only async-signal-safe calls: it runs inside a crash.
void reportMonkeyPosition() {
    if (!gMonkeyOn.load()) return;
    writeText("monkey seed ");
    writeNumber(gMonkeySeed.load());
    writeText(" event ");
    writeNumber(static_cast<uint64_t>(gMonkeyEvent.load()));
    if (gMonkeyDone.load()) writeText(", after the events");
    writeText("\n");
}

// Putting the default action back before raising the signal again lets the process die of that
// same signal, so its exit status tells the real cause.
void onCrashSignal(int signal) {
    writeText("crash (signal ");
    writeNumber(static_cast<uint64_t>(signal));
    writeText("): ");
    reportMonkeyPosition();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

std::string monkeyPosition() {
    if (!gMonkeyOn.load()) return "";
    return " (monkey seed " + std::to_string(gMonkeySeed.load()) + " event " +
           std::to_string(gMonkeyEvent.load()) + (gMonkeyDone.load() ? ", after the events" : "") +
           ")";
}

void installCrashReports() {
    for (int signal : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL})
        std::signal(signal, onCrashSignal);
#ifdef LUMO_HAS_ASAN
    // AddressSanitizer can end the process without coming through the handlers above, so the
    // position is also printed from its death callback.
    __sanitizer_set_death_callback(reportMonkeyPosition);
#endif
}

bool hasDisplay() {
#ifdef __EMSCRIPTEN__
    return true;  // the page's canvas
#endif
    for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* v = std::getenv(name);
        if (v && *v) return true;
    }
    return false;
}

std::string glString(unsigned name) {
    using GetString = const unsigned char* (*)(unsigned);
    // Needs a current GL context, so createWindow() asks for these strings only after
    // SDL_GL_MakeCurrent().
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* s = get ? get(name) : nullptr;
    return s ? reinterpret_cast<const char*>(s) : "unknown";
}

}  // namespace

App* App::current() {
    return gCurrent;
}

App::App(const AppOptions& options) : _options(options) {
    if (gCurrent) throw std::runtime_error("only one App may exist");
    if (_options.headless) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Headless draws are a few captures and canvas strokes: the software rasterizer's
        // threads cost more in hand-offs than they share (a tenth of a whole dish).
        setenv("LP_NUM_THREADS", "0", 0);
    } else if (!hasDisplay()) {
        throw std::runtime_error(
            "No display found (DISPLAY and WAYLAND_DISPLAY are not set). Run with --headless to "
            "play without a window.");
    }
    Runtime::shared().configure(_options);
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0)
        throw std::runtime_error(std::string("Cannot start the video system: ") + SDL_GetError());
    try {
        createWindow();
    } catch (...) {
        SDL_Quit();
        throw;
    }
    gCurrent = this;
    _painter = std::make_unique<Painter>();
    _stage = std::make_unique<Stage>(480.f, 800.f);
    _stage->setViewport(
        Rectangle{0, 0, static_cast<float>(_fbWidth), static_cast<float>(_fbHeight)});
    _classic = std::make_unique<classic::Stage>();

    if (_options.seed)
        Random::shared().seed(*_options.seed);
    else if (!_options.headless)
        Random::shared().seed(SDL_GetPerformanceCounter());
    Audio::shared().setClockDriven(_options.headless);
    Audio::shared().setSilent(_options.headless);
    PngWriter::setLevel(_options.headless ? PngWriter::kFastest : 6);
    _statsShown = _options.stats;

    // Answers land on frames the wall clock would decide: every headless run keeps step.
    Http::shared().setLockstep(_options.headless || !_options.record.empty() ||
                               !_options.replay.empty());
    if (!_options.replay.empty()) {
        _replay = std::make_unique<InputReplay>(InputReplay::load(_options.replay));
        if (auto clock = _replay->clock()) Runtime::shared().setStartEpochMilliseconds(*clock);
    }
    if (!_options.record.empty()) {
        _recorder = std::make_unique<InputRecorder>();
        if (!_recorder->open(_options.record, _options.seed.value_or(0), _options.replayArgs()))
            throw std::runtime_error("cannot write the recording " + _options.record);
    }
}

void App::createWindow() {
#ifdef __EMSCRIPTEN__
    // The canvas in device pixels; the page scales it to fit the window (page.js).
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
    int windowWidth = _options.windowWidth(), windowHeight = _options.windowHeight();
    if (_options.width <= 0 && _options.scale == 1) WebPage::canvasSize(windowWidth, windowHeight);
#else
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI |
                         (_options.headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    const int windowWidth = _options.windowWidth(), windowHeight = _options.windowHeight();
#endif
    auto attempt = [&](int profile, int major, int minor) {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        _window = SDL_CreateWindow(_options.identity.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, windowWidth, windowHeight, flags);
        if (!_window) return false;
        _glContext = SDL_GL_CreateContext(_window);
        if (_glContext) return true;
        SDL_DestroyWindow(_window);
        _window = nullptr;
        return false;
    };
    // GLES 2 as on phones; desktop GL 2.1 where ES contexts are not offered.
    if (!attempt(SDL_GL_CONTEXT_PROFILE_ES, 2, 0) &&
        !attempt(SDL_GL_CONTEXT_PROFILE_COMPATIBILITY, 2, 1))
        throw std::runtime_error(std::string("Cannot create an OpenGL window: ") + SDL_GetError());
    SDL_GL_MakeCurrent(_window, _glContext);
    GlDriverPin::keepLoaded();
#ifndef __EMSCRIPTEN__
    // The page's frames come with the display's: the browser paces them.
    SDL_GL_SetSwapInterval(_options.headless ? 0 : 1);
#endif
    SDL_DisplayMode mode{};
    const int refresh =
        SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
    _framePeriod = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1.0 / refresh));
    SDL_GL_GetDrawableSize(_window, &_fbWidth, &_fbHeight);

    Runtime& runtime = Runtime::shared();
    runtime.setGpuInfo(glString(kGlVendor), glString(kGlRenderer), glString(kGlVersion));
    float dpi = 0;
    if (SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) != 0) dpi = 0;
    runtime.setScreen(_fbWidth, _fbHeight, dpi);
}

App::~App() {
    if (_recorder) _recorder->end(_frames);
    // Teardown beats no frames, so with the watchdog still running a slow one could pass for a
    // hang.
    _watchdog.reset();
    gMonkeyOn = false;
    gMonkeyDone = false;
    // The game's objects hold textures and sounds: they go while GL and the mixer still exist.
    _delegate.reset();
    Juggler::main().purge();
    _script.reset();
    _scriptHost.reset();
    _classic.reset();
    _stage.reset();
    Http::shared().shutdown();
    Audio::shared().close();
    _painter.reset();
    if (_glContext) SDL_GL_DeleteContext(_glContext);
    if (_window) SDL_DestroyWindow(_window);
    SDL_Quit();
    Trace::close();
    gCurrent = nullptr;
}

int App::main(int argc, char** argv, const AppIdentity& identity,
              const std::function<std::unique_ptr<AppDelegate>()>& makeDelegate) {
#if defined(__GLIBC__)
    // Texture bands, captures and the GL driver's texture stores come and go in megabytes; left
    // to glibc's sliding threshold they land in the heap, which then never shrinks and grows a
    // few MB a dish with fragments. A fixed threshold maps and returns each of them whole.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
    const std::string program = argc > 0 ? argv[0] : "lumo-kitchen";
    AppOptions options;
    try {
        options = AppOptions::parse(argc, argv);
        if (!options.replay.empty()) {
            // The recorded run's own options first; the command line's (files, storage) win.
            std::vector<std::string> args = InputReplay::load(options.replay).args();
            args.insert(args.end(), options.args.begin(), options.args.end());
            options = AppOptions::parse(args);
        }
        options.identity = identity;
    } catch (const std::exception& e) {
        std::cerr << program << ": " << e.what() << "\n";
        return 2;
    }
    if (options.help) {
        std::cout << AppOptions::helpText(program, identity);
        return 0;
    }
#if defined(__GLIBC__)
    if (options.headless) {
        // Headless runs play dish after dish: a capture's read-backs (1.5 MB each) stay in the
        // heap for the next, and up to 4 MB free at its top is kept, instead of being mapped,
        // zeroed by the kernel and unmapped each time. Half the page faults for some 10 MB more
        // resident, still flat over a soak; a player's run keeps the smaller heap.
        mallopt(M_MMAP_THRESHOLD, 2 << 20);
        mallopt(M_TRIM_THRESHOLD, 4 << 20);
    }
#endif
    const bool driven = !options.script.empty() || options.monkey || !options.replay.empty() ||
                        !options.autoplay.empty();
    if (options.headless && !driven)
        std::cerr << program
                  << ": headless without --script: nothing drives this run, which goes on until it "
                     "is interrupted (Ctrl+C); give --script FILE, or --script - for commands on "
                     "standard input (read to its end before the run starts)\n";
#ifdef __EMSCRIPTEN__
    if (options.trace == "console") {
        WebPage::traceToConsole();
        options.trace.clear();
    }
#endif
    if (!options.trace.empty() && !Trace::open(options.trace)) {
        std::cerr << program << ": cannot write the trace file " << options.trace << "\n";
        return 2;
    }
    if (options.monkey) installCrashReports();
    int code = 0;
    try {
        auto delegate = makeDelegate();
        if (delegate) delegate->prepare(options);
#ifdef __EMSCRIPTEN__
        // The browser's frame loop goes on after main returns: the app lives as long as the page.
        return (new App(options))->run(std::move(delegate));
#else
        App app(options);
        return app.run(std::move(delegate));
#endif
    } catch (const ScriptError& e) {
        std::cerr << program << ": " << e.what() << "\n";
        code = 3;
    } catch (const std::exception& e) {
        std::cerr << program << ": " << e.what() << monkeyPosition() << "\n";
#ifdef __EMSCRIPTEN__
        // Before its first frame (no WebGL, say) the page tells the player why; the bot's
        // failure, later, ends the run with its code.
        if (!App::current() || App::current()->frameCount() == 0) WebPage::failed(e.what());
#endif
        code = 1;
    }
#ifdef __EMSCRIPTEN__
    WebPage::ended(code);
#endif
    return code;
}

int App::run(std::unique_ptr<AppDelegate> delegate) {
    startDelegate(std::move(delegate));
#ifdef __EMSCRIPTEN__
    return WebPage::run(*this);
#endif
    if (!_delegate || !_delegate->drive(*this))
        while (runFrame()) {
        }
    Trace::setTime(_time);
    if (_monkey) return judgeMonkeyRun();
    if (_replay && _replay->handsOver() && _replay->finished(_frames) && !_quit) return carryOn();
    return 0;
}

// An app that quits, before or after the last event, gives 0. A run that sent all its events and
// is still open goes on to carryOn(), whose verdict becomes the exit code.
int App::judgeMonkeyRun() {
    if (!_monkey->finished()) {
        // Quitting is the player's right, but the run tested less than it was asked to.
        std::fprintf(stderr, "monkey: early end, the app quit at event %d of %d%s\n",
                     _monkey->eventNumber(), _monkey->events(), monkeyPosition().c_str());
        return 0;
    }
    if (_quit) return 0;
    return carryOn();
}

int App::carryOn() {
    if (!_delegate) return 0;
    // Switches off replay and monkey in runFrame(). Being finished, they would make it return
    // false at once and leave the delegate no frames to play.
    _carryingOn = true;
    gMonkeyDone = true;
    if (_recorder) _recorder->handOver(_frames);
    const std::string stuck = _delegate->carryOn(*this);
    Trace::setTime(_time);
    // An empty text means the delegate got through; otherwise it says where the play stuck.
    if (stuck.empty()) return 0;
    std::fprintf(stderr, "stuck: %s%s\n", stuck.c_str(), monkeyPosition().c_str());
    return kStuckExitCode;
}

void App::startDelegate(std::unique_ptr<AppDelegate> delegate) {
    _delegate = std::move(delegate);
    Trace::setTime(_time);
    if (_delegate) _delegate->start(*this);
    // Parsed after start, so commands the game registers there are known.
    if (!_options.script.empty()) _script = std::make_unique<Script>(Script::load(_options.script));
    if (_options.monkey) {
        _monkey = std::make_unique<Monkey>(*_options.monkey, _options.events);
        if (_delegate) _monkey->keepOff(_delegate->quitControls());
        // Seed and event are stored before the flag, so a crash handler that sees the flag on
        // finds this run's values.
        gMonkeySeed = *_options.monkey;
        gMonkeyEvent = 0;
        gMonkeyOn = true;
        const auto limit = std::chrono::milliseconds(std::lround(_options.hangLimit * 1000));
        // The frame loop is stuck when this runs, so no orderly shutdown is tried: _Exit() skips
        // destructors and exit handlers, and stderr is flushed by hand first.
        _watchdog = std::make_unique<FrameWatchdog>(limit, [this](uint64_t frame) {
            std::fprintf(stderr, "hang: frame %llu took more than %g s%s\n",
                         static_cast<unsigned long long>(frame), _options.hangLimit,
                         monkeyPosition().c_str());
            std::fflush(stderr);
            std::_Exit(kHangExitCode);
        });
    }
    _scriptHost = std::make_unique<AppScriptHost>(*this);
    // Taken after the delegate's start, so that its loading time is not charged to the first
    // frame.
    _lastFrame = std::chrono::steady_clock::now();
    if (!_options.headless) _lastFrameWall = LaunchClock::seconds();
}

// Holds a token of the owner's life, not the owner; runFrame() drops the call if the owner has
// died by then.
void App::afterPresent(const Lifetime& owner, std::function<void()> fn) {
    _afterPresent.push_back({owner.lifeToken(), std::move(fn)});
}

// Headless runs count virtual time, so with a fixed step they end on the same frame each time;
// windowed runs go by the launch clock. A limit of 0 or less means none.
bool App::quitTimeReached() const {
    if (_options.quitAfter <= 0) return false;
    return (_options.headless ? _time : LaunchClock::seconds()) >= _options.quitAfter;
}

bool App::runFrame() {
#ifdef __EMSCRIPTEN__
    WebPage::awaitFrameIfDriven();
#endif
    if (_quit || Runtime::shared().quitRequested()) return false;
    if (quitTimeReached()) {
        _quit = true;
        return false;
    }
    double dt = _options.step;
    if (!_options.headless) {
        // No faster than the display: where the swap does not wait for it (the offscreen
        // driver), unpaced frames would queue up in a software driver and stall for all of them.
#ifndef __EMSCRIPTEN__
        if (_frames > 0) std::this_thread::sleep_until(_lastFrame + _framePeriod);
#endif
        auto now = std::chrono::steady_clock::now();
        dt = std::min(kMaxFrameTime, std::chrono::duration<double>(now - _lastFrame).count());
        _lastFrame = now;
#ifdef __EMSCRIPTEN__
        if (const double fixed = WebPage::fixedStep(); fixed > 0) dt = fixed;
#endif
    }
    Trace::setTime(_time);
    if (_watchdog) _watchdog->beat(_frames);
    if (_replay && !_carryingOn) {
        // Input given after the recorded run's last frame still comes, as it did there.
        _replay->update(*this, _frames, *_scriptHost);
        if (_replay->finished(_frames)) return false;
    }
    if (_script && _script->update(*_scriptHost) == Script::State::Finished) return false;
    if (_monkey && !_carryingOn) {
        if (_monkey->finished()) return false;
        _monkey->update(*this);
        gMonkeyEvent = _monkey->eventNumber();
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) handleEvent(event);
    if (_quit) return false;
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    };
    FrameStats stats;
    const auto logicStart = Clock::now();
    step(dt);
    const auto renderStart = Clock::now();
    stats.logicMs = ms(renderStart - logicStart);
    // Headless frames nobody sees are not drawn unless asked; screenshots draw on demand.
#ifdef __EMSCRIPTEN__
    const bool drawn = WebPage::drawsThisFrame();
#else
    const bool drawn = !_options.headless || _options.drawEveryFrame;
#endif
    if (drawn) {
        render();
        const FrameStats& sent = _painter->lastFrameStats();
        stats.drawn = true;
        stats.drawCalls = sent.drawCalls;
        stats.quads = sent.quads;
        stats.textureBinds = sent.textureBinds;
        stats.textureUploads = sent.textureUploads;
        stats.ended = sent.ended;
        const auto submitted = Clock::now();
        stats.renderMs = ms(submitted - renderStart);
        if (_options.finishFrames) {
            _painter->finish();
            stats.gpuWaitMs = ms(Clock::now() - submitted);
        }
        // The overlay shows the figures of the frame before, and costs nothing in them.
        if (_statsShown) drawStats();
        if (!_options.headless) SDL_GL_SwapWindow(_window);
    }
    _lastStats = stats;
    if (_options.traceFrames) traceFrame();
    // What the first frame did not need loads while the next ones run.
    if (_frames == 1) LazyLibrary::openAllInBackground();
    if (!_afterPresent.empty()) {
        // Calls made by these wait for the next frame.
        std::vector<PresentCall> due;
        due.swap(_afterPresent);
        for (auto& call : due)
            if (!call.owner.expired()) call.fn();
    }
    return !_quit && !Runtime::shared().quitRequested();
}

// Network answers come first, so what they change is animated and drawn in this same frame. The
// clock moves before sound and animation, so both see the new time. With _sceneRunning off, the
// juggler and the scene stand still while the classic layer goes on.
void App::step(double dt) {
    // Headless frames wait up to their step for the network, so that virtual time keeps pace
    // with a transfer in flight; a window's frames never wait.
    Http::shared().update(_options.headless ? dt : 0);
    _time += dt;
    ++_frames;
    Trace::setTime(_time);
    // On the frame's own time, as the sounds this frame starts are traced, so a playback lasts
    // its length on the clock.
    Audio::shared().update(_time);
    if (_sceneRunning) {
        Juggler::main().advanceTime(dt);
        _stage->advanceTime(dt);
    }
    _classic->advanceTime(dt);
}

// The order is the stacking order: the classic layer covers the scene. A scene that is not running
// is not drawn either, which leaves black beneath.
void App::render() {
    _painter->beginFrame(_fbWidth, _fbHeight, 0x000000);
    if (_sceneRunning) _painter->renderStage(*_stage);
    _painter->beginPixelSpace();
    _classic->render(*_painter);
    _painter->endFrame();
}

void App::setStatsShown(bool shown) {
    _statsShown = shown;
    if (!shown) _statsText.reset();
}

void App::drawStats() {
    constexpr double kRefresh = 0.25;  // seconds between figures, so the text is not redrawn always
    if (!_statsText) {
        _statsText = std::make_unique<TextField>(300.f, 44.f, "", "Verdana", 11.f, 0xFFFF40);
        _statsText->alpha = 0.9f;
        _statsShownAt = -1;
    }
    auto* text = static_cast<TextField*>(_statsText.get());
    // A negative _statsShownAt marks a new text, which is filled at once; after that the figures
    // change about every 15 frames at 60 Hz.
    if (_statsShownAt < 0 || _time - _statsShownAt >= kRefresh) {
        const FrameStats& s = _lastStats;
        char line[256];
        std::snprintf(
            line, sizeof line,
            "logic %.2f ms  render %.2f ms  %d uploads\n%d draws  %d quads  %d binds  %d breaks",
            s.logicMs, s.renderMs + s.gpuWaitMs, s.textureUploads, s.drawCalls, s.quads,
            s.textureBinds, s.batchBreaks());
        text->setText(line);
        _statsShownAt = _time;
    }
    // Drawn after the frame's figures were taken, on top of the finished frame.
    text->setPosition(4, 4);
    _painter->drawObject(*text);
    _painter->flush();
}

void App::traceFrame() {
    const FrameStats& s = _lastStats;
    TraceValue breaks = TraceValue::object();
    for (std::size_t i = 0; i < kBatchBreakKinds; ++i)
        if (s.ended[i] && static_cast<BatchBreak>(i) != BatchBreak::End)
            breaks.set(batchBreakName(static_cast<BatchBreak>(i)), s.ended[i]);
    TraceValue fields = {{"frame", _frames}, {"logicMs", s.logicMs}, {"drawn", s.drawn}};
    if (!_options.headless) {
        // The whole frame on the wall clock, event handling and the swap's wait included.
        const double wall = LaunchClock::seconds();
        fields.set("wall", wall);
        // Measured from the end of one frame to the end of the next: 2.000 to 2.016 s gives 16 ms.
        fields.set("wallMs", (wall - _lastFrameWall) * 1000);
        _lastFrameWall = wall;
    }
    if (s.drawn) {
        fields.set("renderMs", s.renderMs);
        fields.set("drawCalls", s.drawCalls);
        fields.set("quads", s.quads);
        fields.set("textureBinds", s.textureBinds);
        fields.set("textureUploads", s.textureUploads);
        fields.set("breaks", breaks);
        if (_options.finishFrames) fields.set("gpuWaitMs", s.gpuWaitMs);
    }
    Trace::emit("frame", fields);
}

// Draws afresh instead of reading the last picture: a headless frame may never have been drawn,
// and after a swap the back buffer's contents are undefined. No time passes, so the picture shows
// the present state.
BitmapData App::captureFrame() {
    render();
    if (_statsShown) drawStats();
    return _painter->readFramebuffer(_fbWidth, _fbHeight);
}

// The mouse is touch 0 and fingers have ids above 0, so the two never mix in the touch maps.
void App::handleEvent(const SDL_Event& e) {
    int winW = 1, winH = 1;
    SDL_GetWindowSize(_window, &winW, &winH);
    // Mouse positions are in window points; the layers work in framebuffer pixels.
    const float sx = static_cast<float>(_fbWidth) / static_cast<float>(std::max(1, winW));
    // A window 800 points high with 1600 pixels scales by 2, so a click at 100 lands on 200. The
    // floor of 1 prevents a division by 0.
    const float sy = static_cast<float>(_fbHeight) / static_cast<float>(std::max(1, winH));
    switch (e.type) {
        case SDL_QUIT:
            _quit = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            setActive(false);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            setActive(true);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                e.window.event == SDL_WINDOWEVENT_HIDDEN)
                setActive(false);
            else if (e.window.event == SDL_WINDOWEVENT_RESTORED ||
                     e.window.event == SDL_WINDOWEVENT_SHOWN)
                setActive(true);
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // The release may now go to another window, so held touches are cancelled here;
                // the app itself stays active.
                if (_recorder) _recorder->cancel(_frames);
                cancelTouches();
            }
            break;
        case SDL_KEYDOWN:
            if (!e.key.repeat && (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE ||
                                  e.key.keysym.scancode == SDL_SCANCODE_AC_BACK))
                pressBack();
            break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL also makes mouse events out of finger touches and marks them with this id;
            // taking them too would double each tap.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (!_mouseDown) {
                _mouseDown = true;
                processTouch(0, TouchPhase::Began, e.button.x * sx, e.button.y * sy);
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            if (_mouseDown)
                processTouch(0, TouchPhase::Moved, e.motion.x * sx, e.motion.y * sy);
            else
                hover(e.motion.x * sx, e.motion.y * sy);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            // After cancelTouches() the late release of the button finds _mouseDown off and sends
            // nothing, as the touch has already been cancelled.
            if (_mouseDown && _liveTouches.count(0)) {
                _mouseDown = false;
                processTouch(0, TouchPhase::Ended, e.button.x * sx, e.button.y * sy);
            }
            _mouseDown = false;
            break;
        case SDL_FINGERDOWN: {
            int id = _fingers.begin(e.tfinger.touchId, e.tfinger.fingerId);
            // SDL gives finger positions as 0 to 1 of the window, so 0.5 across 1080 pixels is
            // 540.
            processTouch(id, TouchPhase::Began, e.tfinger.x * _fbWidth, e.tfinger.y * _fbHeight);
            break;
        }
        case SDL_FINGERMOTION: {
            int id = _fingers.find(e.tfinger.touchId, e.tfinger.fingerId);
            if (id > 0)
                processTouch(id, TouchPhase::Moved, e.tfinger.x * _fbWidth,
                             e.tfinger.y * _fbHeight);
            break;
        }
        case SDL_FINGERUP: {
            int id = _fingers.end(e.tfinger.touchId, e.tfinger.fingerId);
            if (id > 0 && _liveTouches.count(id))
                processTouch(id, TouchPhase::Ended, e.tfinger.x * _fbWidth,
                             e.tfinger.y * _fbHeight);
            break;
        }
        default:
            break;
    }
}

// A hover has no live touch, so processTouch() would drop it as never begun. It goes to the
// classic layer alone, and the scene hears nothing of it.
void App::hover(float windowX, float windowY) {
    if (_recorder) _recorder->hover(_frames, windowX, windowY);
    _classic->processTouch(0, TouchPhase::Moved, windowX, windowY, _time);
}

void App::processTouch(int touchId, TouchPhase phase, float windowX, float windowY) {
    if (_recorder) _recorder->touch(_frames, touchId, phase, windowX, windowY);
    const bool finished = phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
    if (phase == TouchPhase::Began)
        _liveTouches[touchId] = {windowX, windowY};
    else if (!_liveTouches.count(touchId))
        return;  // never began (or was cancelled): nothing to continue
    // The last position is kept because cancelTouches() has none of its own to report.
    if (finished)
        _liveTouches.erase(touchId);
    else
        _liveTouches[touchId] = {windowX, windowY};

    // The classic layer lies above the scene, so it sees the touch first.
    _classic->processTouch(touchId, phase, windowX, windowY, _time);
    // Settled when a touch begins and kept until it ends, so turning scene input on in mid-drag
    // does not hand the scene half a gesture. It is read after the classic layer has run, so a
    // classic handler that turns scene input off keeps this very touch from the scene.
    const bool toScene =
        phase == TouchPhase::Began ? _sceneInput : _sceneTouches.count(touchId) > 0;
    if (!toScene) return;
    if (phase == TouchPhase::Began) _sceneTouches[touchId] = true;
    // Erased before the stage hears of the end, so a handler that turns scene input off does not
    // cancel a touch already over.
    if (finished) _sceneTouches.erase(touchId);
    Point p = _stage->windowToStage({windowX, windowY});
    _stage->processTouch(touchId, phase, p.x, p.y, _time);
}

// Works on a copy with the live records cleared first, so a handler that leads back here finds
// those touches gone. The classic layer gets each one at its last position; the stage gets a
// single call for all of its own.
void App::cancelTouches() {
    auto live = _liveTouches;
    _liveTouches.clear();
    _fingers.clear();
    _mouseDown = false;
    for (const auto& [id, pos] : live)
        _classic->processTouch(id, TouchPhase::Cancelled, pos.x, pos.y, _time);
    if (!_sceneTouches.empty()) {
        _sceneTouches.clear();
        _stage->cancelTouches(_time);
    }
}

// Scales by the viewport and adds its corner: with a 480 by 800 stage on a viewport of 960 by 1600
// at 0, 0, the point 240, 400 becomes 480, 800.
Point App::stageToWindow(Point p) const {
    const Rectangle vp = _stage->viewport();
    return {vp.x + p.x * vp.width / _stage->stageWidth(),
            vp.y + p.y * vp.height / _stage->stageHeight()};
}

// Turning input off cancels the scene's touches at once, but they stay live for the classic layer.
void App::setSceneInputEnabled(bool enabled) {
    if (_sceneInput == enabled) return;
    _sceneInput = enabled;
    if (!enabled && !_sceneTouches.empty()) {
        _sceneTouches.clear();
        _stage->cancelTouches(_time);
    }
}

// The recorder notes repeated calls too, while the delegate hears only of real changes, so being
// hidden and then minimized deactivates it once. Touches are cancelled first, so that the game is
// not put to sleep with a finger still down.
void App::setActive(bool active) {
    if (_recorder) _recorder->active(_frames, active);
    if (_active == active) return;
    _active = active;
    if (!active) cancelTouches();
    Trace::emit(active ? "activate" : "deactivate");
    if (_delegate) {
        if (active)
            _delegate->activate();
        else
            _delegate->deactivate();
    }
}

// Without a delegate the press is still recorded and traced, and has no other effect.
void App::pressBack() {
    if (_recorder) _recorder->back(_frames);
    Trace::emit("back");
    if (_delegate) _delegate->back();
}

}  // namespace eng
