#pragma once

#include <cstdint>

namespace eng {

// Counts changes of parent and child order in every display tree, so what is worked out from a
// tree's shape (the order of its frame listeners) can tell when it is stale.
class TreeChanges {
  public:
    static uint64_t count() { return _count; }
    static void note() { ++_count; }

  private:
    static inline uint64_t _count = 0;  // trees are changed on the UI thread only
};

}  // namespace eng
