#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/runner/Trace.h"

// The lines recorded so far, read back as JSON.
inline std::vector<nlohmann::json> recordedTrace() {
    std::vector<nlohmann::json> lines;
    for (const std::string& text : eng::Trace::recorded())
        lines.push_back(nlohmann::json::parse(text));
    return lines;
}
