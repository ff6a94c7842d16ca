// The sticker sheet description: any text yields only regions that a brush can be cut from.
#include <cstdlib>
#include <string>

#include <pugixml.hpp>

#include "engine/textures/BitmapData.h"
#include "game/objects/common/DrawTest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const eng::BitmapData sheet(64, 32, true, 0x80FF8000);
    pugi::xml_document xml;
    if (!xml.load_buffer(data, size)) return 0;
    for (const auto& [name, r] : lumo::DrawTest::parseSheet(xml, sheet.width(), sheet.height())) {
        if (!(r.x >= 0 && r.y >= 0 && r.x + r.width <= sheet.width() &&
              r.y + r.height <= sheet.height()))
            std::abort();
        // As the canvas cuts a brush from its region.
        eng::BitmapData shape(static_cast<int>(r.width), static_cast<int>(r.height), true, 0);
        shape.copyPixels(sheet, r, {0, 0});
    }
    return 0;
}
