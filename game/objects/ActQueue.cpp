#include "game/objects/ActQueue.h"

#include <utility>

namespace lumo {

ActQueue::ActQueue(Run run, std::function<void()> done)
    : _run(std::move(run)), _done(std::move(done)) {}

void ActQueue::load(std::deque<std::string> plan) {
    _actions = std::move(plan);
}

void ActQueue::next() {
    if (_actions.empty()) {
        _done();
        return;
    }
    // Taken off first: the action may run to its end, and call next() again, before returning.
    std::string action = std::move(_actions.front());
    _actions.pop_front();
    _run(action);
}

}  // namespace lumo
