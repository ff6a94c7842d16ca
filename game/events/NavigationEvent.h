#pragma once

#include <string>

#include "engine/events/Event.h"

namespace lumo {

// Asks the root for a screen change; sent bubbling so it rises from a screen to the root.
class NavigationEvent : public eng::Event {
  public:
    static constexpr const char* CHANGE_SCREEN = "changeScreen";

    struct Params {
        std::string id;
    };

    NavigationEvent(const std::string& type, Params params, bool bubbles = true)
        : eng::Event(type, bubbles), params(std::move(params)) {}

    Params params;
};

}  // namespace lumo
