#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Rectangle.h"
#include "engine/textures/BitmapData.h"
#include "engine/textures/PixelRows.h"

namespace eng {

// The GPU side of a texture: premultiplied RGBA pixels kept on the CPU until the first draw
// uploads them (so sizes are known without a GPU), pixels asked for a band at a time when first
// drawn, or an empty render target with a framebuffer.
class TextureBase {
  public:
    // The picture's rows, or nullptr when they cannot be had.
    using PixelSource = std::function<std::unique_ptr<PixelRows>()>;

    TextureBase(const BitmapData& pixels, bool mipmaps);
    // Rows asked for at upload, streamed to the GPU a band at a time and dropped after it; a
    // later context asks again. Frames that are never drawn (headless runs) never make them.
    TextureBase(int width, int height, PixelSource source, bool mipmaps);
    static std::shared_ptr<TextureBase> renderTarget(int width, int height);
    ~TextureBase();
    TextureBase(const TextureBase&) = delete;
    TextureBase& operator=(const TextureBase&) = delete;

    int width() const { return _width; }
    int height() const { return _height; }
    bool mipmaps() const { return _mipmaps; }
    bool isRenderTarget() const { return _renderTarget; }
    // Off: sampled without filtering, for a picture drawn one texel to a pixel, whose samples
    // are then its texels exactly on every driver. Counts from the next upload.
    void setSmoothing(bool on) { _smoothing = on; }

    // GL texture name of the whole picture, uploaded on first use (the rest of it, if a part is
    // up). Needs a current context (a live Painter).
    unsigned glTexture();
    // A GL texture holding at least `region` (pixels of this picture) and what filtering reads
    // around it: a one-off picture (a capture) uploads only what it shows of a picture that
    // streams its rows, keeping parts sent before (no more than the whole picture) for
    // captures that show them again. Anything else, or a picture already whole, is as glTexture().
    unsigned glTexture(const Rectangle& region);
    // The part of the picture that the GL texture holds, in pixels: its texture coordinates
    // run over this.
    const Rectangle& glArea() const { return _area; }
    // True when the current context's texture holds all of `region`.
    bool holds(const Rectangle& region) const;
    // The GL name of the current context (0 when none is made there).
    unsigned glName() const;
    // Uploads about `bytes` more of the pixels and answers whether any are left: for idle
    // frames, which spread an upload that a first draw would otherwise make at once.
    bool uploadSome(size_t bytes);
    // Render targets only: the framebuffer drawing into this texture (0 when it cannot be made).
    unsigned glFramebuffer();
    // Render targets: the part (whole pixels) that may hold anything not transparent, kept by
    // the painter as it clears and draws; drawing the texture need cover no more than that.
    const Rectangle& content() const { return _content; }
    void setContent(const Rectangle& area) { _content = area; }
    // True once the whole picture is uploaded in the current context.
    bool uploaded() const;
    // Textures uploaded so far in this process (frame statistics count them per frame).
    static uint64_t uploadCount();
    // Sends `area` of `pixels` (an image of this texture's size drawn into since) again, and
    // nothing else; false when it cannot, and the whole picture must be made anew.
    bool update(const BitmapData& pixels, const Rectangle& area);
    // Textures alive now, and how many of them hold a GL texture (a soak watches both).
    static int liveCount();
    static int glTextureCount();

  private:
    TextureBase(int width, int height);
    void release();
    Rectangle whole() const;
    bool alive() const;
    // Names the texture in the current context (keeping a name it has there) and gives it the
    // size of `area` and its parameters, then its pixels at once if they are in memory.
    void begin(const Rectangle& area);
    // Sends up to `rows` more rows of the area; answers whether any are left.
    bool sendRows(int rows);
    // Fills `rows` rows from the area's next row with transparent pixels.
    void sendClear(int rows);
    void finish();
    void dropParts();
    // A part of a streaming picture sent for an earlier capture, a GL texture of the context
    // of _generation; the current part is _texture and _area.
    struct Part {
        unsigned texture = 0;
        Rectangle area;
    };
    std::vector<Part> _parts;
    int _width = 0;
    int _height = 0;
    bool _smoothing = true;
    bool _mipmaps = false;
    bool _renderTarget = false;
    std::vector<uint8_t> _rgba;  // freed after upload
    PixelSource _source;
    Rectangle _area;  // of the picture, in whole pixels
    int _rowsUp = 0;  // rows of the area uploaded in the current context
    // The rows being streamed: the reader, the band it gave last and the first row of it.
    std::unique_ptr<PixelRows> _reader;
    const uint8_t* _band = nullptr;
    int _bandRow = 0;
    int _bandRows = 0;
    std::vector<uint8_t> _staging;  // columns of a band, when the area is narrower
    unsigned _texture = 0;
    unsigned _framebuffer = 0;
    Rectangle _content;  // render targets start transparent
    uint64_t _generation = 0;
};

}  // namespace eng
