#include "engine/textures/TextureBase.h"

#include <algorithm>
#include <cmath>

#include "engine/render/GLFunctions.h"

namespace eng {

namespace {
bool isPowerOfTwo(int v) {
    return v > 0 && (v & (v - 1)) == 0;
}

uint64_t gUploads = 0;  // GL calls are made on the UI thread only
int gLive = 0;
int gGlTextures = 0;
}  // namespace

TextureBase::TextureBase(const BitmapData& pixels, bool mipmaps)
    : _width(pixels.width()),
      _height(pixels.height()),
      _mipmaps(mipmaps),
      _rgba(pixels.premultipliedRgba()) {
    ++gLive;
}

TextureBase::TextureBase(int width, int height, PixelSource source, bool mipmaps)
    : _width(width), _height(height), _mipmaps(mipmaps), _source(std::move(source)) {
    ++gLive;
}

TextureBase::TextureBase(int width, int height)
    : _width(width), _height(height), _renderTarget(true) {
    ++gLive;
}

std::shared_ptr<TextureBase> TextureBase::renderTarget(int width, int height) {
    return std::shared_ptr<TextureBase>(new TextureBase(width, height));
}

TextureBase::~TextureBase() {
    release();
    --gLive;
}

void TextureBase::release() {
    if (_generation && gl::contextAlive(_generation)) {
        if (_framebuffer) gl::fn().DeleteFramebuffers(1, &_framebuffer);
        if (_texture) gl::fn().DeleteTextures(1, &_texture);
    }
    if (_texture) --gGlTextures;
    _texture = _framebuffer = 0;
    _generation = 0;
}

uint64_t TextureBase::uploadCount() {
    return gUploads;
}

int TextureBase::liveCount() {
    return gLive;
}

int TextureBase::glTextureCount() {
    return gGlTextures;
}

bool TextureBase::uploaded() const {
    return _texture && gl::contextAlive(_generation) && _rowsUp == _height;
}

const uint8_t* TextureBase::begin(bool whole) {
    if (_texture) --gGlTextures;
    _texture = _framebuffer = 0;  // names of an older context are not ours to delete
    _rowsUp = 0;
    const auto& f = gl::fn();
    _generation = gl::contextGeneration();
    f.GenTextures(1, &_texture);
    if (_texture) ++gGlTextures;
    f.BindTexture(gl::TEXTURE_2D, _texture);
    f.PixelStorei(gl::UNPACK_ALIGNMENT, 1);
    const size_t size = static_cast<size_t>(_width) * _height * 4;
    const uint8_t* data = _rgba.empty() ? nullptr : _rgba.data();
    if (!data && _source) {
        if (!_asked) _asked = _source();
        if (_asked && _asked->size() == size) data = _asked->data();
    }
    std::vector<uint8_t> clear;
    if (!data) {
        // A render target starts empty; so does a picture whose pixels could not be had.
        clear.assign(size, 0);
        whole = true;
    }
    f.TexImage2D(gl::TEXTURE_2D, 0, gl::RGBA, _width, _height, 0, gl::RGBA, gl::UNSIGNED_BYTE,
                 whole ? (data ? data : clear.data()) : nullptr);
    ++gUploads;
    const bool mip = _mipmaps && !_renderTarget && isPowerOfTwo(_width) && isPowerOfTwo(_height);
    f.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_MIN_FILTER,
                    mip ? gl::LINEAR_MIPMAP_LINEAR : gl::LINEAR);
    f.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_MAG_FILTER, gl::LINEAR);
    f.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_WRAP_S, gl::CLAMP_TO_EDGE);
    f.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_WRAP_T, gl::CLAMP_TO_EDGE);
    if (whole) {
        finish();
        return nullptr;
    }
    return data;
}

void TextureBase::finish() {
    _rowsUp = _height;
    if (_mipmaps && !_renderTarget && isPowerOfTwo(_width) && isPowerOfTwo(_height))
        gl::fn().GenerateMipmap(gl::TEXTURE_2D);
    std::vector<uint8_t>().swap(_rgba);
    _asked.reset();
}

bool TextureBase::uploadSome(size_t bytes) {
    if (uploaded()) return false;
    if (!gl::loaded() || !gl::contextAlive(gl::contextGeneration())) return false;
    const uint8_t* data = nullptr;
    if (_texture && gl::contextAlive(_generation)) {
        data = _rgba.empty() ? _asked->data() : _rgba.data();
        gl::fn().BindTexture(gl::TEXTURE_2D, _texture);
        gl::fn().PixelStorei(gl::UNPACK_ALIGNMENT, 1);
    } else {
        data = begin(false);
        if (!data) return false;
    }
    const size_t rowBytes = static_cast<size_t>(_width) * 4;
    const int rows = std::min(_height - _rowsUp, std::max(1, static_cast<int>(bytes / rowBytes)));
    gl::fn().TexSubImage2D(gl::TEXTURE_2D, 0, 0, _rowsUp, _width, rows, gl::RGBA, gl::UNSIGNED_BYTE,
                           data + _rowsUp * rowBytes);
    _rowsUp += rows;
    if (_rowsUp < _height) return true;
    finish();
    return false;
}

unsigned TextureBase::glTexture() {
    if (uploaded()) return _texture;
    if (!gl::loaded() || !gl::contextAlive(gl::contextGeneration())) return 0;
    if (_texture && gl::contextAlive(_generation))
        uploadSome(static_cast<size_t>(_width) * _height * 4);  // the rest of a part upload
    else
        begin(true);
    return _texture;
}

bool TextureBase::update(const BitmapData& pixels, const Rectangle& area) {
    if (_renderTarget || _mipmaps || pixels.width() != _width || pixels.height() != _height)
        return false;
    // Whole pixels covering the area, as premultipliedRgba takes them.
    const int x0 = std::clamp(static_cast<int>(std::floor(area.x)), 0, _width);
    const int y0 = std::clamp(static_cast<int>(std::floor(area.y)), 0, _height);
    const int x1 = std::clamp(static_cast<int>(std::ceil(area.right())), 0, _width);
    const int y1 = std::clamp(static_cast<int>(std::ceil(area.bottom())), 0, _height);
    if (x1 <= x0 || y1 <= y0) return true;
    const bool onGpu = uploaded();
    // Half sent (or without a copy of its own): only a new picture is sure to be right.
    if (!onGpu && (_rgba.empty() || _rowsUp > 0)) return false;
    const int w = x1 - x0, h = y1 - y0;
    const std::vector<uint8_t> rows =
        pixels.premultipliedRgba({static_cast<float>(x0), static_cast<float>(y0),
                                  static_cast<float>(w), static_cast<float>(h)});
    if (!onGpu) {
        // Not sent yet: the copy that will be sent takes the new pixels.
        for (int y = 0; y < h; ++y)
            std::copy_n(&rows[static_cast<size_t>(y) * w * 4], static_cast<size_t>(w) * 4,
                        &_rgba[(static_cast<size_t>(y0 + y) * _width + x0) * 4]);
        return true;
    }
    const auto& f = gl::fn();
    f.BindTexture(gl::TEXTURE_2D, _texture);
    f.PixelStorei(gl::UNPACK_ALIGNMENT, 1);
    f.TexSubImage2D(gl::TEXTURE_2D, 0, x0, y0, w, h, gl::RGBA, gl::UNSIGNED_BYTE, rows.data());
    ++gUploads;
    return true;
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
