#include "game/util/SingletonOwner.h"

#include <algorithm>

namespace lumo {

namespace {
SingletonOwner* g_innermost = nullptr;
}

SingletonOwner::SingletonOwner() : _outer(g_innermost) {
    g_innermost = this;
}

SingletonOwner::~SingletonOwner() {
    endAll();
    if (g_innermost == this) g_innermost = _outer;
}

SingletonOwner& SingletonOwner::current() {
    if (!g_innermost) {
        // The outermost owner, ended at exit: it holds what is asked for outside an application.
        static SingletonOwner process;
    }
    return *g_innermost;
}

void SingletonOwner::endAll() {
    // One at a time: a manager ending may still ask for another.
    while (!_held.empty()) {
        std::unique_ptr<HeldBase> last = std::move(_held.back());
        _held.pop_back();
        last.reset();
    }
}

std::unique_ptr<SingletonOwner::HeldBase> SingletonOwner::detach(const void* object) {
    for (SingletonOwner* owner = g_innermost; owner; owner = owner->_outer) {
        auto& held = owner->_held;
        auto it = std::find_if(held.begin(), held.end(),
                               [object](const auto& h) { return h->address() == object; });
        if (it == held.end()) continue;
        std::unique_ptr<HeldBase> out = std::move(*it);
        held.erase(it);
        return out;
    }
    return nullptr;
}

}  // namespace lumo
