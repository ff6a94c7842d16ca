// A downloaded picture's bytes, decoded as the game decodes one.
#include <vector>

#include "engine/textures/BitmapData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto bitmap = eng::BitmapData::decode(std::vector<uint8_t>(data, data + size));
    if (bitmap && bitmap->width() > 0 && bitmap->height() > 0)
        (void)bitmap->getPixel32(bitmap->width() - 1, bitmap->height() - 1);
    return 0;
}
