#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "engine/text/TextAlign.h"
#include "engine/textures/BitmapData.h"

namespace eng {

// Turns text into white, alpha-covered CPU images with SDL2_ttf, for the text of both layers.
// Fonts come from the FontRegistry by name, as for the GPU scene's text.
class TextRasterizer {
  public:
    static TextRasterizer& shared();

    struct Request {
        std::string text;
        std::string font;
        int size = 12;
        bool bold = false;
        // Lines wrap at this many pixels when > 0; '\n' always breaks.
        int wrapWidth = 0;
        HAlign align = HAlign::Left;
    };
    // Empty image for empty text or when no font can be opened.
    BitmapData render(const Request& request);

  private:
    TextRasterizer() = default;
};

}  // namespace eng
