/*
 * Turns a font name, weight and pixel size into an open SDL2_ttf handle. open() asks resolve() for
 * a file, tries it, and moves on to the fallback face of the same weight when it will not open.
 * Registered paths and open handles live in one shared instance without a lock, so calls must not
 * overlap between threads.
 */
#include "engine/text/FontRegistry.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

namespace eng {

FontRegistry& FontRegistry::shared() {
    static FontRegistry instance;
    return instance;
}

FontRegistry::FontRegistry() {
    _ready = TTF_WasInit() > 0 || TTF_Init() == 0;
    if (!_ready) SDL_Log("[FontRegistry] TTF_Init failed: %s", TTF_GetError());
}

FontRegistry::~FontRegistry() {
    // After TTF_Quit the handles may no longer be passed to SDL2_ttf, so they are closed only
    // while the library is still up.
    if (TTF_WasInit() > 0)
        for (auto& [key, font] : _open) TTF_CloseFont(font);
}

void FontRegistry::registerFont(const std::string& name, const std::string& path, bool bold) {
    shared()._paths[{name, bold}] = path;
}

std::string FontRegistry::resolve(const std::string& name, bool bold, bool* synthesizeBold) {
    auto& paths = shared()._paths;
    if (synthesizeBold) *synthesizeBold = false;
    if (auto it = paths.find({name, bold}); it != paths.end()) return it->second;
    if (bold)
        if (auto it = paths.find({name, false}); it != paths.end()) {
            if (synthesizeBold) *synthesizeBold = true;
            return it->second;
        }
    return bold ? kFallbackBold : kFallbackRegular;
}

TTF_Font* FontRegistry::open(const std::string& name, int pixelSize, bool bold,
                             bool* synthesizeBold) {
    FontRegistry& self = shared();
    if (!self._ready || pixelSize <= 0) return nullptr;
    bool synth = false;
    std::string path = resolve(name, bold, &synth);
    auto tryOpen = [&](const std::string& file) -> TTF_Font* {
        // The weight is not in the key: a plain and an emboldened use of one file share a handle,
        // so the caller has to set the style after each open().
        auto key = std::make_pair(file, pixelSize);
        if (auto it = self._open.find(key); it != self._open.end()) return it->second;
        TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
        if (font) self._open[key] = font;
        return font;
    };
    TTF_Font* font = tryOpen(path);
    if (!font) {
        SDL_Log("[FontRegistry] cannot open %s for \"%s\": %s", path.c_str(), name.c_str(),
                TTF_GetError());
        // The bold fallback is a bold face already; emboldening it as well would thicken it twice.
        synth = false;
        font = tryOpen(bold ? kFallbackBold : kFallbackRegular);
    }
    if (synthesizeBold) *synthesizeBold = synth;
    return font;
}

}  // namespace eng
