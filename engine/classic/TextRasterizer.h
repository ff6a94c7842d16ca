#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "engine/classic/TextAlign.h"
#include "engine/textures/BitmapData.h"

typedef struct _TTF_Font TTF_Font;

namespace eng::classic {

// Turns text into white, alpha-covered CPU images with SDL2_ttf, for the classic text fields.
// Fonts are registered by name; unknown names fall back to NanumGothic so Korean always shows.
class TextRasterizer {
  public:
    static TextRasterizer& shared();
    ~TextRasterizer();

    void registerFont(const std::string& name, const std::string& ttfPath);

    struct Request {
        std::string text;
        std::string font;
        int size = 12;
        bool bold = false;
        // Lines wrap at this many pixels when > 0; '\n' always breaks.
        int wrapWidth = 0;
        TextAlign align = TextAlign::Left;
    };
    // Empty image for empty text or when no font can be opened.
    BitmapData render(const Request& request);

  private:
    TextRasterizer();
    TTF_Font* open(const std::string& name, int size, bool bold);
    std::map<std::string, std::string> _paths;
    std::map<std::pair<std::string, int>, TTF_Font*> _open;  // by (path, size)
    bool _ready = false;
};

}  // namespace eng::classic
