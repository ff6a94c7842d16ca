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
};

}  // namespace eng
