#pragma once

#include <cstdint>
#include <map>
#include <utility>

namespace eng {

// Maps SDL fingers (device id, finger id) to small touch ids 1, 2, ... (0 is the mouse).
// A slot is never handed out again before its finger ended.
class TouchSlots {
  public:
    // Slot for a finger that went down: the lowest free id from 1.
    int begin(int64_t device, int64_t finger);
    // Slot of a finger that is down, or -1.
    int find(int64_t device, int64_t finger) const;
    // Frees the finger's slot and returns it, or -1 when the finger is unknown.
    int end(int64_t device, int64_t finger);
    void clear() { _slots.clear(); }
    int count() const { return static_cast<int>(_slots.size()); }

  private:
    std::map<std::pair<int64_t, int64_t>, int> _slots;
};

}  // namespace eng
