/*
 * Gives a handler its arguments by position and turns its waits, delayed steps and stop requests
 * into state that Script::update acts on after the handler returns.
 */
#include "engine/runner/ScriptCall.h"

#include <cmath>
#include <cstdlib>

#include "engine/runner/Script.h"

namespace eng {

const std::string& ScriptCall::text(size_t i) const {
    if (i >= _args.size()) fail("missing argument " + std::to_string(i + 1));
    return _args[i];
}

double ScriptCall::number(size_t i) const {
    return std::strtod(text(i).c_str(), nullptr);
}

int ScriptCall::integer(size_t i) const {
    return static_cast<int>(std::strtol(text(i).c_str(), nullptr, 10));
}

void ScriptCall::waitFrames(int frames) {
    if (frames <= 0) return;
    _script._wait = frames - 1;  // the frame in progress is the first one
    _script._yield = true;
}

void ScriptCall::waitSeconds(double seconds) {
    if (seconds <= 0) return;
    // The small subtraction absorbs float noise: at 60 frames a second, 0.1 s may divide to
    // slightly over 6 and must give 6 frames, not 7.
    waitFrames(static_cast<int>(std::ceil(seconds / _script._frameStep - 1e-6)));
}

void ScriptCall::after(int frames, std::function<void()> step) {
    _script._steps.push_back({frames, _line, std::move(step)});
}

void ScriptCall::stop() {
    _script._finished = true;
    // Otherwise steps queued earlier would linger unrun.
    _script._steps.clear();
}

void ScriptCall::fail(const std::string& message) const {
    throw ScriptError(message, _line);
}

}  // namespace eng
