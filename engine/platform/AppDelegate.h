#pragma once

#include <string>
#include <vector>

namespace eng {

class App;
struct AppOptions;

// The game (or the demo) as the runtime sees it. All calls come on the one UI thread.
class AppDelegate {
  public:
    virtual ~AppDelegate() = default;

    // Once, before the window and GL context are made (the longest part of a launch): work that
    // needs neither can start on worker threads here, to be ready for start. Runs with no App yet;
    // a harness that makes its own App may skip it, so start must not rely on it.
    virtual void prepare(const AppOptions&) {}

    // Once, when the window, GL context, both stages and the services exist. May change the
    // stage size and viewport (app.stage().setStageSize / setViewport).
    virtual void start(App& app) = 0;
    // Application sent to the background / brought back.
    virtual void deactivate() {}
    virtual void activate() {}
    // BACK key (Escape, the Android back key); its default action is already suppressed.
    virtual void back() {}
    // Once, right after start: a delegate that steps the frames itself (app.runFrame()), such as
    // a game that plays itself, does so here and returns true when the run is over. The default
    // leaves the frames to the app's own loop.
    virtual bool drive(App&) { return false; }
    // Names of the controls that quit the app: a monkey run keeps its fingers off them, so that
    // it sends all its events.
    virtual std::vector<std::string> quitControls() const { return {}; }
    // After a monkey run's events: plays on from wherever the app stands to its goal, stepping
    // the frames itself. Returns "" once there, else where it stood when it gave up.
    virtual std::string carryOn(App&) { return ""; }
};

}  // namespace eng
