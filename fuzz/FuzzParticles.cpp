// A particle system's .pex description.
#include <stdexcept>
#include <string>

#include "engine/particles/ParticleConfig.h"

// A std::runtime_error is an accepted refusal of the text; any other exception escapes and ends
// the run as a finding.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        eng::ParticleConfig::parse(std::string(reinterpret_cast<const char*>(data), size),
                                   "fuzz.pex");
    } catch (const std::runtime_error&) {
    }
    return 0;
}
