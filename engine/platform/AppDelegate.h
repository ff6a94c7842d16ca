#pragma once

namespace eng {

class App;

// The game (or the demo) as the runtime sees it. All calls come on the one UI thread.
class AppDelegate {
  public:
    virtual ~AppDelegate() = default;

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
};

}  // namespace eng
