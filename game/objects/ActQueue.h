#pragma once

#include <deque>
#include <functional>
#include <string>

namespace lumo {

// A station scene's plan: named actions that run one at a time, each calling next() when it is
// done; next() with none left reports the scene done. Owned by the station whose actions it runs.
class ActQueue {
  public:
    using Run = std::function<void(const std::string& action)>;

    ActQueue(Run run, std::function<void()> done);

    void load(std::deque<std::string> plan);
    void next();
    const std::deque<std::string>& pending() const { return _actions; }

  private:
    Run _run;
    std::function<void()> _done;
    std::deque<std::string> _actions;
};

}  // namespace lumo
