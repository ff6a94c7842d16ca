#pragma once

#include <cstdint>
#include <string>

namespace eng {

// An event's type: its name is interned once, so listeners are found by a small number and never
// by comparing strings while a frame runs.
class EventType {
  public:
    EventType(const char* name);         // NOLINT: a name is a type
    EventType(const std::string& name);  // NOLINT

    uint32_t id() const { return _id; }
    const std::string& name() const;
    operator const std::string&() const { return name(); }  // NOLINT
    bool operator==(const EventType& other) const { return _id == other._id; }

  private:
    uint32_t _id;
};

}  // namespace eng
