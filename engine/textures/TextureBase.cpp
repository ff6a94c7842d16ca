#include "engine/textures/TextureBase.h"

#include "engine/render/GLFunctions.h"

namespace eng {

namespace {
bool isPowerOfTwo(int v) {
    return v > 0 && (v & (v - 1)) == 0;
}

uint64_t gUploads = 0;  // GL calls are made on the UI thread only
}  // namespace

TextureBase::TextureBase(const BitmapData& pixels, bool mipmaps)
    : _width(pixels.width()),
      _height(pixels.height()),
      _mipmaps(mipmaps),
      _rgba(pixels.premultipliedRgba()) {}

TextureBase::TextureBase(int width, int height, PixelSource source, bool mipmaps)
    : _width(width), _height(height), _mipmaps(mipmaps), _source(std::move(source)) {}

TextureBase::TextureBase(int width, int height)
    : _width(width), _height(height), _renderTarget(true) {}

std::shared_ptr<TextureBase> TextureBase::renderTarget(int width, int height) {
    return std::shared_ptr<TextureBase>(new TextureBase(width, height));
}

TextureBase::~TextureBase() {
    release();
}

void TextureBase::release() {
    if (_generation && gl::contextAlive(_generation)) {
        if (_framebuffer) gl::fn().DeleteFramebuffers(1, &_framebuffer);
        if (_texture) gl::fn().DeleteTextures(1, &_texture);
    }
    _texture = _framebuffer = 0;
    _generation = 0;
}

uint64_t TextureBase::uploadCount() {
    return gUploads;
}

bool TextureBase::uploaded() const {
    return _texture && gl::contextAlive(_generation);
}

unsigned TextureBase::glTexture() {
    if (uploaded()) return _texture;
    if (!gl::loaded() || !gl::contextAlive(gl::contextGeneration())) return 0;
    _texture = _framebuffer = 0;  // names of an older context are not ours to delete
    const auto& f = gl::fn();
    _generation = gl::contextGeneration();
    f.GenTextures(1, &_texture);
    f.BindTexture(gl::TEXTURE_2D, _texture);
    f.PixelStorei(gl::UNPACK_ALIGNMENT, 1);
    bool mip = _mipmaps && !_renderTarget && isPowerOfTwo(_width) && isPowerOfTwo(_height);
    const void* data = _rgba.empty() ? nullptr : _rgba.data();
    Pixels asked;
    if (!data && _source) {
        asked = _source();
        if (asked && asked->size() == static_cast<size_t>(_width) * _height * 4)
            data = asked->data();
    }
    std::vector<uint8_t> clear;
    if (!data) {
        // A render target starts empty; so does a picture whose pixels could not be had.
        clear.assign(static_cast<size_t>(_width) * _height * 4, 0);
        data = clear.data();
    }
    f.TexImage2D(gl::TEXTURE_2D, 0, gl::RGBA, _width, _height, 0, gl::RGBA, gl::UNSIGNED_BYTE,
                 data);
    ++gUploads;
    if (mip) f.GenerateMipmap(gl::TEXTURE_2D);
    f.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_MIN_FILTER,
                    mip ? gl::LINEAR_MIPMAP_LINEAR : gl::LINEAR);
    f.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_MAG_FILTER, gl::LINEAR);
    f.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_WRAP_S, gl::CLAMP_TO_EDGE);
    f.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_WRAP_T, gl::CLAMP_TO_EDGE);
    std::vector<uint8_t>().swap(_rgba);
    return _texture;
}

unsigned TextureBase::glFramebuffer() {
    if (!_renderTarget) return 0;
    unsigned tex = glTexture();
    if (!tex) return 0;
    if (_framebuffer) return _framebuffer;
    const auto& f = gl::fn();
    gl::GLint previous = 0;
    f.GetIntegerv(gl::FRAMEBUFFER_BINDING, &previous);
    f.GenFramebuffers(1, &_framebuffer);
    f.BindFramebuffer(gl::FRAMEBUFFER, _framebuffer);
    f.FramebufferTexture2D(gl::FRAMEBUFFER, gl::COLOR_ATTACHMENT0, gl::TEXTURE_2D, tex, 0);
    bool complete = f.CheckFramebufferStatus(gl::FRAMEBUFFER) == gl::FRAMEBUFFER_COMPLETE;
    f.BindFramebuffer(gl::FRAMEBUFFER, static_cast<unsigned>(previous));
    if (!complete) {
        f.DeleteFramebuffers(1, &_framebuffer);
        _framebuffer = 0;
    }
    return _framebuffer;
}

}  // namespace eng
