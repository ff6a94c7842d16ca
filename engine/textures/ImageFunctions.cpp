// The SDL2_image functions the engine calls, through the library opened on first use, so that
// launching does not load it and its image codec libraries (the splash decodes on a worker while
// the window is being made, which opens it there).
#include <SDL_image.h>

#include "engine/platform/LazyLibrary.h"

LUMO_LAZY_FUNCTION(imageLibrary, SDL_Surface*, IMG_Load, (const char* file), (file))
LUMO_LAZY_FUNCTION(imageLibrary, SDL_Surface*, IMG_LoadPNG_RW, (SDL_RWops * src), (src))
LUMO_LAZY_FUNCTION(imageLibrary, SDL_Surface*, IMG_LoadJPG_RW, (SDL_RWops * src), (src))
LUMO_LAZY_FUNCTION(imageLibrary, int, IMG_isPNG, (SDL_RWops * src), (src))
LUMO_LAZY_FUNCTION(imageLibrary, int, IMG_isJPG, (SDL_RWops * src), (src))
LUMO_LAZY_FUNCTION(imageLibrary, int, IMG_SavePNG, (SDL_Surface * surface, const char* file),
                   (surface, file))
LUMO_LAZY_FUNCTION(imageLibrary, int, IMG_SavePNG_RW,
                   (SDL_Surface * surface, SDL_RWops* dst, int freedst), (surface, dst, freedst))
