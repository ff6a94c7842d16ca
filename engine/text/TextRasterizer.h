#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/text/TextAlign.h"
#include "engine/textures/BitmapData.h"

typedef struct _TTF_Font TTF_Font;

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
        // Lines wrap at this many pixels when > 0, only between words; '\n' always breaks. A word
        // wider than this, or lines taller than `fitHeight` (when > 0), make the text smaller
        // until it fits, so it never breaks inside a word or runs past its box.
        int wrapWidth = 0;
        HAlign align = HAlign::Left;
        int fitHeight = 0;
    };
    // Empty image for empty text or when no font can be opened. A wrapped image is as wide as the
    // wrap width; `widest` receives the width of its widest line.
    BitmapData render(const Request& request, int* widest = nullptr);

    // `text` broken into lines no wider than `width` pixels between words; a word wider than
    // that stays whole on a line of its own.
    static std::vector<std::string> wrapLines(TTF_Font* font, const std::string& text, int width);

  private:
    TextRasterizer() = default;
};

}  // namespace eng
