#pragma once

#include "engine/runner/ScriptHost.h"

namespace eng {

class App;

// Script commands acted out on the running App, through its real input path.
class AppScriptHost : public ScriptHost {
  public:
    explicit AppScriptHost(App& app) : _app(app) {}

    double frameStep() const override;
    void touch(int touchId, TouchPhase phase, float stageX, float stageY) override;
    void back() override;
    void setActive(bool active) override;
    void screenshot(const std::string& path) override;
    nlohmann::json find(const std::string& name) override;
    nlohmann::json dump() override;
    void quit() override;
    void observed(const std::string& command) override;

  private:
    App& _app;
};

}  // namespace eng
