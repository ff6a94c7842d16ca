#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Matrix.h"
#include "engine/core/Rectangle.h"
#include "engine/display/BlendMode.h"
#include "engine/render/FrameStats.h"
#include "engine/textures/BitmapData.h"

namespace eng {

class DisplayObject;
class Stage;
class Texture;
class RenderTexture;

// The one batched drawing path (OpenGL ES 2 subset). Vertices are transformed on the CPU; a run
// of quads sharing texture, blend mode and brightness is one draw call, and solid quads share any
// texture. Needs a current GL context.
class Painter {
  public:
    Painter();
    ~Painter();

    // --- frame level (used by the application loop) ---
    // Starts drawing into the window's framebuffer of the given pixel size.
    void beginFrame(int framebufferWidth, int framebufferHeight, uint32_t clearRgb = 0x000000);
    // Draws the stage's tree into its viewport, stretched from design units.
    void renderStage(Stage& stage);
    // Draws in window pixels from here on (the classic layer above the scene).
    void beginPixelSpace();
    void endFrame();
    // Waits until the GPU has done everything sent so far.
    void finish();
    // Draw calls of the last finished frame, and of the frame in progress.
    int lastFrameDrawCalls() const { return _lastFrame.drawCalls; }
    int drawCalls() const { return _frame.drawCalls; }
    // What the last finished frame sent (draw calls, quads, binds, batch breaks); no timings.
    const FrameStats& lastFrameStats() const { return _lastFrame; }

    // Draws `object`'s tree into a new image at one pixel per unit of `space` (a picture of the
    // stage at 480 x 800 whatever the window). Used for saved pictures and screenshots. `opaque`
    // gives an image without alpha (what an erasing draw left see-through turns solid).
    BitmapData drawToBitmap(DisplayObject& object, int width, int height, uint32_t clearArgb = 0,
                            bool opaque = false);
    // Reads the window framebuffer (after endFrame) as ARGB.
    BitmapData readFramebuffer(int width, int height);

    // --- object level (used by render() of display objects) ---
    struct State {
        Matrix modelview;
        float alpha = 1;
        BlendMode blendMode = BlendMode::Normal;
        float brightness = 0;
        // The nearest named object being drawn (frame statistics name batches after it).
        const std::string* object = nullptr;
    };
    State& state() { return _state; }
    void pushState();
    void popState();
    // Clip in the current modelview's space; nested clips intersect.
    void pushClip(const Rectangle& rect);
    void popClip();
    // A quad of `rect` in current space; texture nullptr draws a solid colour.
    // colorRgb tints (multiplies) the texture; alpha multiplies the state's alpha.
    void drawQuad(const Texture* texture, const Rectangle& rect, uint32_t colorRgb = 0xFFFFFF,
                  float alpha = 1);
    // Draw everything batched so far.
    void flush();

    // Draws `object` (when visible) in the current space: its own transform, or `matrix` instead
    // when given; alpha multiplies; blendMode Auto keeps the object's own mode (which may inherit).
    void drawObject(DisplayObject& object, const Matrix* matrix = nullptr, float alpha = 1,
                    BlendMode blendMode = BlendMode::Auto);
    // drawObject for a one-off picture (a capture, a render texture drawn into): textures not
    // on the GPU yet upload only the parts it shows.
    void drawObjectOnce(DisplayObject& object, const Matrix* matrix = nullptr, float alpha = 1,
                        BlendMode blendMode = BlendMode::Auto);
    // Fills the whole current target (window or render texture) with a straight-alpha colour.
    void clearTarget(uint32_t argb);
    // Reads a render texture's pixels as straight-alpha ARGB (`opaque`: alpha forced to full).
    BitmapData readRenderTexture(RenderTexture& texture, bool opaque = false);
    // False when no GL context was current at construction: then nothing is drawn.
    bool ready() const;

    // Redirects drawing into a render texture until endRenderTarget (saves and restores target,
    // viewport and projection).
    void beginRenderTarget(RenderTexture& target);
    void endRenderTarget();

    static Painter* current();

  private:
    void flushFor(BatchBreak cause);

    struct Impl;
    std::unique_ptr<Impl> _impl;
    State _state;
    FrameStats _frame;
    FrameStats _lastFrame;
};

}  // namespace eng
