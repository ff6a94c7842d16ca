// The server's version-check answer, from the body's text as the handler reads it.
#include <string_view>

#include "game/net/VersionCheckResult.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)lumo::VersionCheckResult::fromAnswer(
        std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
