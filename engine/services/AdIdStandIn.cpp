/*
 * Makes up an installation id, keeps it in a text file and hands it to callers through a delayed
 * call on the main Juggler. The delay and the withheld switch sit in one shared State, which
 * request() reads when it is called.
 */
#include "engine/services/AdIdStandIn.h"

#include <cstdio>

#include "engine/animation/Juggler.h"
#include "engine/core/Random.h"
#include "engine/platform/Runtime.h"

namespace eng {

namespace {
struct State {
    double delay = 0.05;
    bool withheld = false;
};
State& state() {
    static State s;
    return s;
}

std::string newId() {
    // Formatted like an advertising id (8-4-4-4-12 hex digits).
    auto hex = [](int digits) {
        std::string s;
        for (int i = 0; i < digits; ++i) s += "0123456789abcdef"[Random::shared().nextInt(16)];
        return s;
    };
    return hex(8) + "-" + hex(4) + "-4" + hex(3) + "-a" + hex(3) + "-" + hex(12);
}
}  // namespace

std::string AdIdStandIn::installationId() {
    auto& rt = Runtime::shared();
    // A stored text of any length but 36 (32 hex digits and 4 hyphens) is replaced by a new id.
    if (auto stored = rt.readText(STORE_FILE); stored && stored->size() == 36) return *stored;
    std::string id = newId();
    rt.writeText(STORE_FILE, id);
    return id;
}

void AdIdStandIn::request(std::function<void(const std::string&)> callback) {
    // A withheld request is dropped, not queued: its callback never runs, even if withholding ends
    // later.
    if (state().withheld || !callback) return;
    Juggler::main().delayCall(state().delay, [cb = std::move(callback)] { cb(installationId()); });
}

void AdIdStandIn::setDelay(double seconds) {
    state().delay = seconds;
}
void AdIdStandIn::setWithheld(bool withheld) {
    state().withheld = withheld;
}
void AdIdStandIn::resetForTests() {
    state() = State{};
}

}  // namespace eng
