/*
 * Resolves the GL entry points into one process-wide table that fn() hands out, and keeps a
 * generation number with an alive flag by which callers can tell whether a GPU object's context
 * still exists. load() has to succeed before a pointer from fn() is called, since the table starts
 * out all null.
 */
#include "engine/render/GLFunctions.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstring>

namespace eng::gl {

namespace {
Functions gFunctions;
bool gLoaded = false;
bool gEs = false;
uint64_t gGeneration = 0;
bool gAlive = false;
}  // namespace

bool load() {
    // Filled aside and copied over only when complete, so a failed load leaves the previous table
    // untouched; each missing name is printed before the function gives up.
    Functions f;
    bool ok = true;
#define LUMO_GL_LOAD(ret, name, args)                                          \
    f.name = reinterpret_cast<ret(*) args>(SDL_GL_GetProcAddress("gl" #name)); \
    if (!f.name) {                                                             \
        std::fprintf(stderr, "[Painter] missing GL function gl%s\n", #name);   \
        ok = false;                                                            \
    }
    LUMO_GL_FUNCTIONS(LUMO_GL_LOAD)
#undef LUMO_GL_LOAD
    if (!ok) return false;
    gFunctions = f;
    const char* version = reinterpret_cast<const char*>(gFunctions.GetString(VERSION));
    gEs = version && std::strstr(version, "OpenGL ES") != nullptr;
    gLoaded = true;
    return true;
}

bool loaded() {
    return gLoaded;
}
const Functions& fn() {
    return gFunctions;
}
bool isEs() {
    return gEs;
}

uint64_t contextGeneration() {
    return gGeneration;
}
void newContextGeneration() {
    ++gGeneration;
    gAlive = true;
}
bool contextAlive(uint64_t generation) {
    return gAlive && generation == gGeneration;
}
void endContextGeneration() {
    gAlive = false;
}

}  // namespace eng::gl
