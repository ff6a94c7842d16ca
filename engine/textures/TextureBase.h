#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/textures/BitmapData.h"

namespace eng {

// The GPU side of a texture: premultiplied RGBA pixels kept on the CPU until the first draw
// uploads them (so sizes are known without a GPU), or an empty render target with a framebuffer.
class TextureBase {
  public:
    using Pixels = std::shared_ptr<const std::vector<uint8_t>>;
    // Premultiplied RGBA of width * height * 4 bytes, or nullptr when it cannot be had.
    using PixelSource = std::function<Pixels()>;

    TextureBase(const BitmapData& pixels, bool mipmaps);
    // Pixels asked for only at upload and dropped after it; a later context asks again. Frames
    // that are never drawn (headless runs) never make them.
    TextureBase(int width, int height, PixelSource source, bool mipmaps);
    static std::shared_ptr<TextureBase> renderTarget(int width, int height);
    ~TextureBase();
    TextureBase(const TextureBase&) = delete;
    TextureBase& operator=(const TextureBase&) = delete;

    int width() const { return _width; }
    int height() const { return _height; }
    bool mipmaps() const { return _mipmaps; }
    bool isRenderTarget() const { return _renderTarget; }

    // GL texture name, uploaded on first use (the rest of it, if a part is up). Needs a current
    // context (a live Painter).
    unsigned glTexture();
    // Uploads about `bytes` more of the pixels and answers whether any are left: for idle
    // frames, which spread an upload that a first draw would otherwise make at once.
    bool uploadSome(size_t bytes);
    // Render targets only: the framebuffer drawing into this texture (0 when it cannot be made).
    unsigned glFramebuffer();
    // True once uploaded in the current context.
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
    // Names the texture in the current context and gives it its parameters; with `whole`, also
    // its pixels at once. Answers the pixels still to upload (nullptr when none are).
    const uint8_t* begin(bool whole);
    void finish();
    int _width = 0;
    int _height = 0;
    bool _mipmaps = false;
    bool _renderTarget = false;
    std::vector<uint8_t> _rgba;  // freed after upload
    PixelSource _source;
    Pixels _asked;    // the source's pixels while an upload is in parts
    int _rowsUp = 0;  // rows uploaded in the current context
    unsigned _texture = 0;
    unsigned _framebuffer = 0;
    uint64_t _generation = 0;
};

}  // namespace eng
