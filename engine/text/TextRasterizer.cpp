#include "engine/text/TextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>

#include "engine/text/FontRegistry.h"

namespace eng {

TextRasterizer& TextRasterizer::shared() {
    static TextRasterizer instance;
    return instance;
}

BitmapData TextRasterizer::render(const Request& r) {
    if (r.text.empty() || r.size <= 0) return {};
    // The same named fonts as the GPU scene's text; a regular-only face is emboldened by SDL2_ttf.
    bool synthBold = false;
    TTF_Font* font = FontRegistry::open(r.font, r.size, r.bold, &synthBold);
    if (!font) return {};
    TTF_SetFontStyle(font, synthBold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    TTF_SetFontWrappedAlign(font, r.align == HAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                  : r.align == HAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                             : TTF_WRAPPED_ALIGN_LEFT);
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(
        font, r.text.c_str(), white, static_cast<Uint32>(std::max(r.wrapWidth, 0)));
    if (!rendered) return {};
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!argb) return {};
    BitmapData image(argb->w, argb->h, true, 0);
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y)
        std::memcpy(
            &image.pixels()[static_cast<size_t>(y) * argb->w],
            static_cast<const uint8_t*>(argb->pixels) + static_cast<size_t>(y) * argb->pitch,
            static_cast<size_t>(argb->w) * 4);
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return image;
}

}  // namespace eng
