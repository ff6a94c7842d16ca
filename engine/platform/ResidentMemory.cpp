#include "engine/platform/ResidentMemory.h"

#include <unistd.h>

#include <fstream>

namespace eng {

uint64_t ResidentMemory::bytes() {
    std::ifstream in("/proc/self/statm");
    uint64_t size = 0, resident = 0;
    if (!(in >> size >> resident)) return 0;
    return resident * static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
}

}  // namespace eng
