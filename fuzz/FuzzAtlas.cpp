// The atlas description: any text is an atlas or a plain std::runtime_error.
#include <stdexcept>
#include <string>

#include "engine/textures/TextureAtlas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        eng::TextureAtlas atlas(nullptr, std::string(reinterpret_cast<const char*>(data), size));
    } catch (const std::runtime_error&) {
    }
    return 0;
}
