#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Lifetime.h"
#include "engine/core/Point.h"
#include "engine/events/Touch.h"
#include "engine/platform/AppDelegate.h"
#include "engine/platform/AppOptions.h"
#include "engine/platform/TouchSlots.h"
#include "engine/render/FrameStats.h"
#include "engine/textures/BitmapData.h"

struct SDL_Window;
union SDL_Event;

namespace eng {

class Stage;
class DisplayObject;
class Painter;
class Script;
class AppScriptHost;
class InputRecorder;
class InputReplay;
class Monkey;
class FrameWatchdog;
namespace classic {
class Stage;
}

// The desktop runtime: SDL2 window with a GLES 2 context, the GPU stage with the classic layer
// above it, and the main loop (input, frame clock, render). Headless runs use a virtual clock.
class App {
  public:
    // Creates the window, GL context, painter and both stages; throws std::runtime_error with a
    // plain reason (no display, no GL) when it cannot.
    explicit App(const AppOptions& options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // The running app, or nullptr.
    static App* current();

    // Whole program: parses the command line, handles --help and errors, builds the App and
    // runs the delegate made by `makeDelegate`. Returns the process exit code.
    static int main(int argc, char** argv, const AppIdentity& identity,
                    const std::function<std::unique_ptr<AppDelegate>()>& makeDelegate);

    // Starts the delegate, then loops until quit (or the script's end); returns the exit code.
    int run(std::unique_ptr<AppDelegate> delegate);
    // The two halves of run(), for harnesses that step the app themselves: start the delegate
    // (and load the --script), then one frame at a time; false once the app should end.
    void startDelegate(std::unique_ptr<AppDelegate> delegate);
    bool runFrame();

    Stage& stage() { return *_stage; }
    classic::Stage& classicStage() { return *_classic; }
    Painter& painter() { return *_painter; }
    const AppOptions& options() const { return _options; }
    AppDelegate* delegate() const { return _delegate.get(); }

    // Runs `fn` once the frame under way (or, outside a frame, the next one) is on the screen;
    // headless, once that frame ends. Dropped if `owner` is gone by then.
    void afterPresent(const Lifetime& owner, std::function<void()> fn);

    // Whether the GPU scene takes input; the classic layer always does. Switching off cancels
    // the scene's live touches.
    void setSceneInputEnabled(bool enabled);
    bool sceneInputEnabled() const { return _sceneInput; }

    // A stopped GPU scene neither advances (stage, Juggler::main) nor draws; the classic layer
    // goes on. The mobile form stops it in the background.
    void setSceneRunning(bool running) { _sceneRunning = running; }
    bool sceneRunning() const { return _sceneRunning; }

    // Seconds since the start: virtual (step per frame) when headless.
    double time() const { return _time; }
    uint64_t frameCount() const { return _frames; }
    double frameStep() const { return _options.step; }
    int framebufferWidth() const { return _fbWidth; }
    int framebufferHeight() const { return _fbHeight; }
    bool active() const { return _active; }

    // --- the input path shared by real events and scripts (window pixel coordinates) ---
    void processTouch(int touchId, TouchPhase phase, float windowX, float windowY);
    // A mouse moving with no button down: only the classic layer's buttons care.
    void hover(float windowX, float windowY);
    // Ends every live touch with Cancelled on both layers.
    void cancelTouches();
    Point stageToWindow(Point stagePoint) const;
    // Deactivate / activate notification (ignored when already in that state).
    void setActive(bool active);
    void pressBack();

    // The cost of the last frame (timings in CPU ms; draw figures when it was drawn).
    const FrameStats& lastFrameStats() const { return _lastStats; }
    // The statistics overlay over the window (--stats, or the game's own setting).
    void setStatsShown(bool shown);
    bool statsShown() const { return _statsShown; }
    // The --record of this run, or nullptr; input that bypasses the touch path reports to it.
    InputRecorder* recorder() { return _recorder.get(); }
    // The --replay playing into this run, or nullptr.
    InputReplay* replay() { return _replay.get(); }
    // The --monkey driving this run, or nullptr.
    const Monkey* monkey() const { return _monkey.get(); }

    // Renders a frame now (no time passes) and reads both layers back.
    BitmapData captureFrame();

  private:
    void createWindow();
    void handleEvent(const SDL_Event& event);
    void step(double dt);
    void render();
    void drawStats();
    void traceFrame();
    bool quitTimeReached() const;
    // After a monkey run: reports an early end, or lets the delegate play on to its goal; the
    // exit code.
    int judgeMonkeyRun();
    // The delegate plays on from where the monkey (or the replay of its run) left; the exit code.
    int carryOn();

    AppOptions _options;
    SDL_Window* _window = nullptr;
    void* _glContext = nullptr;
    std::unique_ptr<Painter> _painter;
    std::unique_ptr<Stage> _stage;
    std::unique_ptr<classic::Stage> _classic;
    std::unique_ptr<AppDelegate> _delegate;
    std::unique_ptr<Script> _script;
    std::unique_ptr<AppScriptHost> _scriptHost;
    std::unique_ptr<InputRecorder> _recorder;
    std::unique_ptr<InputReplay> _replay;
    std::unique_ptr<Monkey> _monkey;
    std::unique_ptr<FrameWatchdog> _watchdog;
    std::chrono::steady_clock::time_point _lastFrame;
    std::chrono::steady_clock::duration _framePeriod{};  // a window's frames start no closer
    double _lastFrameWall = 0;  // launch clock at the end of the last frame (windowed)
    struct PresentCall {
        std::weak_ptr<void> owner;
        std::function<void()> fn;
    };
    std::vector<PresentCall> _afterPresent;

    int _fbWidth = 0;
    int _fbHeight = 0;
    double _time = 0;
    uint64_t _frames = 0;
    bool _sceneInput = true;
    bool _sceneRunning = true;
    bool _active = true;
    bool _quit = false;
    bool _carryingOn = false;  // the monkey's events are over and the delegate plays on
    TouchSlots _fingers;
    bool _mouseDown = false;
    std::map<int, Point> _liveTouches;  // by touch id, last window position
    std::map<int, bool> _sceneTouches;  // touches whose Began reached the GPU scene
    FrameStats _lastStats;
    bool _statsShown = false;
    std::unique_ptr<DisplayObject> _statsText;
    double _statsShownAt = -1;  // app time of the figures on the overlay
};

}  // namespace eng
