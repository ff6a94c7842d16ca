#pragma once

#include <deque>
#include <functional>
#include <string>

namespace lumo {

class CookingHost;

// A station scene's plan: named actions that run one at a time, each calling next() when it is
// done; next() with none left clears the scene. Owned by the station whose actions it runs.
class ActQueue {
  public:
    using Run = std::function<void(const std::string& action)>;

    ActQueue(CookingHost& host, Run run);

    void load(std::deque<std::string> plan);
    void next();
    const std::deque<std::string>& pending() const { return _actions; }

  private:
    CookingHost& _host;
    Run _run;
    std::deque<std::string> _actions;
};

}  // namespace lumo
