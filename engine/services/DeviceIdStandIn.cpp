/*
 * Answers from one process-wide record that pairs the settable answer with a call counter, so a
 * test can change the reply and then check how often it was asked.
 */
#include "engine/services/DeviceIdStandIn.h"

namespace eng {

namespace {
struct State {
    std::optional<std::string> answer;
    int asked = 0;
};
State& state() {
    static State s;
    return s;
}
}  // namespace

std::optional<std::string> DeviceIdStandIn::getDeviceId() {
    ++state().asked;
    return state().answer;
}

void DeviceIdStandIn::setAnswer(std::optional<std::string> answer) {
    state().answer = std::move(answer);
}

int DeviceIdStandIn::askedCount() {
    return state().asked;
}

void DeviceIdStandIn::resetForTests() {
    state() = State{};
}

}  // namespace eng
