#include "game/objects/ActQueue.h"

#include <utility>

#include "game/objects/CookingHost.h"

namespace lumo {

ActQueue::ActQueue(CookingHost& host, Run run) : _host(host), _run(std::move(run)) {}

void ActQueue::load(std::deque<std::string> plan) {
    _actions = std::move(plan);
}

void ActQueue::next() {
    if (_actions.empty()) {
        _host.clearScene();
        return;
    }
    // Taken off first: the action may run to its end, and call next() again, before returning.
    std::string action = std::move(_actions.front());
    _actions.pop_front();
    _run(action);
}

}  // namespace lumo
