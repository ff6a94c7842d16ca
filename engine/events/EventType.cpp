/*
 * Gives each distinct event name a small number through one mutex-guarded table shared by the
 * whole program.
 */
#include "engine/events/EventType.h"

#include <deque>
#include <mutex>
#include <unordered_map>

namespace eng {

namespace {
struct Names {
    std::mutex mutex;
    std::unordered_map<std::string, uint32_t> ids;
    std::deque<std::string> names;  // by id; a deque keeps references stable as it grows
};

Names& names() {
    // Built on first use, so EventType constants initialised in other source files can intern
    // before main.
    static Names table;
    return table;
}

uint32_t intern(const std::string& name) {
    Names& t = names();
    std::lock_guard lock(t.mutex);
    // The current size is the next id: the first name gets 0, the second 1, and a repeat keeps its
    // old id.
    auto [it, added] = t.ids.try_emplace(name, static_cast<uint32_t>(t.names.size()));
    if (added) t.names.push_back(name);
    return it->second;
}
}  // namespace

EventType::EventType(const char* name) : _id(intern(name)) {}

EventType::EventType(const std::string& name) : _id(intern(name)) {}

const std::string& EventType::name() const {
    Names& t = names();
    std::lock_guard lock(t.mutex);
    return t.names[_id];
}

}  // namespace eng
