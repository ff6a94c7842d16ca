/*
 * Keeps a map from device and finger to a slot, which `begin` fills, `find` reads and `end`
 * empties one entry at a time.
 */
#include "engine/platform/TouchSlots.h"

#include <set>

namespace eng {

int TouchSlots::begin(int64_t device, int64_t finger) {
    if (int existing = find(device, finger); existing >= 0) return existing;
    std::set<int> used;
    for (const auto& [key, slot] : _slots) used.insert(slot);
    // With slots 1 and 3 in use the search stops at 2, filling the gap first.
    int slot = 1;
    while (used.count(slot)) ++slot;
    _slots[{device, finger}] = slot;
    return slot;
}

int TouchSlots::find(int64_t device, int64_t finger) const {
    auto it = _slots.find({device, finger});
    return it == _slots.end() ? -1 : it->second;
}

int TouchSlots::end(int64_t device, int64_t finger) {
    auto it = _slots.find({device, finger});
    if (it == _slots.end()) return -1;
    int slot = it->second;
    _slots.erase(it);
    return slot;
}

}  // namespace eng
