/*
 * Reads the process's memory figures from /proc text files and turns them into bytes, opening the
 * file anew on each call.
 */
#include "engine/platform/ResidentMemory.h"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace eng {

uint64_t ResidentMemory::bytes() {
    std::ifstream in("/proc/self/statm");
    uint64_t size = 0, resident = 0;
    if (!(in >> size >> resident)) return 0;
    // statm counts pages: 2500 resident pages of 4096 bytes give 10240000.
    return resident * static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
}

uint64_t ResidentMemory::peakBytes() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) {
            uint64_t kb = 0;
            std::istringstream(line.substr(6)) >> kb;
            return kb * 1024;
        }
    return 0;
}

}  // namespace eng
