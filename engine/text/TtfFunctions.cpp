// The SDL2_ttf functions the engine calls, through the library opened on first use (or by
// LazyLibrary::openAllInBackground after the first frame), so that launching does not load it
// and its font and shaping libraries.
#include <SDL_ttf.h>

#include "engine/platform/LazyLibrary.h"

LUMO_LAZY_FUNCTION(ttfLibrary, int, TTF_Init, (void), ())
LUMO_LAZY_FUNCTION(ttfLibrary, int, TTF_WasInit, (void), ())
LUMO_LAZY_FUNCTION(ttfLibrary, void, TTF_Quit, (void), ())
LUMO_LAZY_FUNCTION(ttfLibrary, TTF_Font*, TTF_OpenFont, (const char* file, int ptsize),
                   (file, ptsize))
LUMO_LAZY_FUNCTION(ttfLibrary, void, TTF_CloseFont, (TTF_Font * font), (font))
LUMO_LAZY_FUNCTION(ttfLibrary, void, TTF_SetFontStyle, (TTF_Font * font, int style), (font, style))
LUMO_LAZY_FUNCTION(ttfLibrary, int, TTF_FontHeight, (const TTF_Font* font), (font))
LUMO_LAZY_FUNCTION(ttfLibrary, int, TTF_FontLineSkip, (const TTF_Font* font), (font))
LUMO_LAZY_FUNCTION(ttfLibrary, int, TTF_SizeUTF8,
                   (TTF_Font * font, const char* text, int* w, int* h), (font, text, w, h))
LUMO_LAZY_FUNCTION(ttfLibrary, SDL_Surface*, TTF_RenderUTF8_Blended,
                   (TTF_Font * font, const char* text, SDL_Color fg), (font, text, fg))
