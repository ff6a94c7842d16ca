#pragma once

#include <SDL2/SDL.h>

#include <cstdlib>
#include <memory>

#include "engine/display/Stage.h"
#include "engine/platform/GlDriverPin.h"
#include "engine/render/Painter.h"
#include "engine/textures/BitmapData.h"

// A hidden SDL window with a GL ES 2 context (desktop GL 2.1 where ES is not offered) and a
// Painter on it, for tests that look at pixels. Tests skip when ok() is false:
//     GLTestContext gl;
//     if (!gl.ok()) GTEST_SKIP() << "no GL";
class GLTestContext {
  public:
    explicit GLTestContext(int width = 64, int height = 64) : _width(width), _height(height) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        _video = true;
        auto attempt = [&](int profile, int major, int minor) {
            SDL_GL_ResetAttributes();
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, profile);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
            _window = SDL_CreateWindow("test", 0, 0, width, height,
                                       SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
            if (!_window) return false;
            _context = SDL_GL_CreateContext(_window);
            if (_context) return true;
            SDL_DestroyWindow(_window);
            _window = nullptr;
            return false;
        };
        if (!attempt(SDL_GL_CONTEXT_PROFILE_ES, 2, 0) &&
            !attempt(SDL_GL_CONTEXT_PROFILE_COMPATIBILITY, 2, 1))
            return;
        SDL_GL_MakeCurrent(_window, _context);
        eng::GlDriverPin::keepLoaded();
        _painter = std::make_unique<eng::Painter>();
    }
    ~GLTestContext() {
        _painter.reset();
        if (_context) SDL_GL_DeleteContext(_context);
        if (_window) SDL_DestroyWindow(_window);
        if (_video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    GLTestContext(const GLTestContext&) = delete;
    GLTestContext& operator=(const GLTestContext&) = delete;

    bool ok() const { return _painter && _painter->ready(); }
    eng::Painter& painter() { return *_painter; }
    int width() const { return _width; }
    int height() const { return _height; }

    // One frame of `stage` into the window (its viewport), read back. The window reads back alpha
    // 255: compare RGB, or use painter().drawToBitmap for alpha.
    eng::BitmapData renderFrame(eng::Stage& stage, uint32_t clearRgb = 0x000000) {
        _painter->beginFrame(_width, _height, clearRgb);
        _painter->renderStage(stage);
        _painter->endFrame();
        return _painter->readFramebuffer(_width, _height);
    }

  private:
    int _width, _height;
    bool _video = false;
    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
    std::unique_ptr<eng::Painter> _painter;
};
