/*
 * Renders text into bitmaps through SDL2_ttf. A request finds or opens its font, sets style and
 * alignment on it, renders a surface, converts that to 32-bit ARGB and copies the pixels out.
 * Opened fonts stay cached for the life of the shared instance. Failures give an empty image, not
 * an error.
 */
#include "engine/classic/TextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>

namespace eng::classic {

namespace {
constexpr const char* kFontDir = "/usr/share/fonts/truetype/nanum/";
}

TextRasterizer& TextRasterizer::shared() {
    static TextRasterizer instance;
    return instance;
}

TextRasterizer::TextRasterizer() {
    // Initialises the library only if nobody else has done so.
    _ready = TTF_WasInit() > 0 || TTF_Init() == 0;
    if (!_ready) SDL_Log("TextRasterizer: TTF_Init failed: %s", TTF_GetError());
}

TextRasterizer::~TextRasterizer() {
    // Fonts outlive nothing else of ours; closing them after TTF_Quit elsewhere would crash.
    if (TTF_WasInit() > 0)
        for (auto& [key, font] : _open) TTF_CloseFont(font);
}

// Registering a name again replaces its path; a font already opened from the old path stays
// cached.
void TextRasterizer::registerFont(const std::string& name, const std::string& ttfPath) {
    _paths[name] = ttfPath;
}

TTF_Font* TextRasterizer::open(const std::string& name, int size, bool bold) {
    auto known = _paths.find(name);
    // A registered font uses its one file whether bold or not; only the fallback has a separate
    // bold file.
    std::string path = known != _paths.end() ? known->second
                                             : std::string(kFontDir) + (bold ? "NanumGothicBold.ttf"
                                                                             : "NanumGothic.ttf");
    // Keyed by path, not name, so names that lead to the same file share one font per size.
    auto key = std::make_pair(path, size);
    if (auto it = _open.find(key); it != _open.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(path.c_str(), size);
    if (!font) {
        SDL_Log("TextRasterizer: cannot open font %s (%s): %s", name.c_str(), path.c_str(),
                TTF_GetError());
        // The failure is not cached, so the next request tries the file again.
        return nullptr;
    }
    _open[key] = font;
    return font;
}

BitmapData TextRasterizer::render(const Request& r) {
    if (!_ready || r.text.empty() || r.size <= 0) return {};
    TTF_Font* font = open(r.font, r.size, r.bold);
    if (!font) return {};
    // A registered font has no bold face of its own: let SDL2_ttf embolden it.
    bool synthBold = r.bold && _paths.count(r.font) > 0;
    // Style and alignment are set for every request, because the cached font is shared and still
    // carries the previous request's settings.
    TTF_SetFontStyle(font, synthBold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    TTF_SetFontWrappedAlign(font, r.align == TextAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                  : r.align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                : TTF_WRAPPED_ALIGN_LEFT);
    SDL_Color white{255, 255, 255, 255};
    // The clamp matters: a negative width cast to Uint32 would become a huge one.
    SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(
        font, r.text.c_str(), white, static_cast<Uint32>(std::max(r.wrapWidth, 0)));
    if (!rendered) return {};
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    // Freed before the check, so a failed conversion does not leak the source surface.
    SDL_FreeSurface(rendered);
    if (!argb) return {};
    BitmapData image(argb->w, argb->h, true, 0);
    SDL_LockSurface(argb);
    // Copied row by row because a surface's pitch may be larger than its width times 4, while the
    // image rows are addressed without padding.
    for (int y = 0; y < argb->h; ++y)
        std::memcpy(
            &image.pixels()[static_cast<size_t>(y) * argb->w],
            static_cast<const uint8_t*>(argb->pixels) + static_cast<size_t>(y) * argb->pitch,
            static_cast<size_t>(argb->w) * 4);
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return image;
}

}  // namespace eng::classic
