// The runner's script text.
#include <string>

#include "engine/runner/Script.h"

// Only ScriptError is an accepted refusal; any other exception escapes and stops the run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        eng::Script::parse(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const eng::ScriptError&) {
    }
    return 0;
}
