#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/events/Touch.h"

namespace eng {

// What a script drives: the application in a real run, a fake in tests. Failures throw.
class ScriptHost {
  public:
    virtual ~ScriptHost() = default;

    // Seconds of virtual time per frame.
    virtual double frameStep() const = 0;
    // A touch at stage (design) coordinates, through the same path as real input.
    virtual void touch(int touchId, TouchPhase phase, float stageX, float stageY) = 0;
    virtual void back() = 0;
    virtual void setActive(bool active) = 0;
    virtual void screenshot(const std::string& path) = 0;
    // Matches as a JSON array of {name, x, y, width, height, visible}.
    virtual nlohmann::json find(const std::string& name) = 0;
    virtual nlohmann::json dump() = 0;
    virtual void quit() = 0;
    // A command that only looks (screenshot, find, ...) is about to run, as written.
    virtual void observed(const std::string& /*command*/) {}
};

}  // namespace eng
