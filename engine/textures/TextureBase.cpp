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

// The GL textures (and framebuffers) of render targets gone, for the next of their size:
// captures make 480 x 800 targets several times a dish, and the driver would map, fault in and
// unmap a store for each.
struct SpareTarget {
    int width = 0;
    int height = 0;
    unsigned texture = 0;
    unsigned framebuffer = 0;
    uint64_t generation = 0;
};
constexpr std::size_t kSpareTargets = 3;

std::vector<SpareTarget>& spareTargets() {
    static std::vector<SpareTarget> spare;
    // Names of a context gone went with it.
    std::erase_if(spare, [](const SpareTarget& s) { return !gl::contextAlive(s.generation); });
    return spare;
}

// Transparent rows for a band: kept, as render targets are cleared this way a dish at a time.
const uint8_t* zeros(std::size_t bytes) {
    static std::vector<uint8_t> z;
    if (z.size() < bytes) z.resize(bytes);
    return z.data();
}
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

void TextureBase::dropParts() {
    if (_generation && gl::contextAlive(_generation))
        for (Part& p : _parts) gl::fn().DeleteTextures(1, &p.texture);
    _parts.clear();
}

void TextureBase::release() {
    dropParts();
    if (_renderTarget && alive() && _generation == gl::contextGeneration()) {
        auto& spare = spareTargets();
        if (spare.size() < kSpareTargets) {
            spare.push_back({_width, _height, _texture, _framebuffer, _generation});
            --gGlTextures;
            _texture = _framebuffer = 0;
            _generation = 0;
            return;
        }
    }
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

Rectangle TextureBase::whole() const {
    return {0, 0, static_cast<float>(_width), static_cast<float>(_height)};
}

bool TextureBase::alive() const {
    return _texture && gl::contextAlive(_generation);
}

unsigned TextureBase::glName() const {
    return alive() ? _texture : 0;
}

// Asks for a finished area that covers the region, in picture pixels: an area {8, 8, 24, 24} with
// its 24 rows sent holds {10, 10, 20, 20}, and with 23 sent it holds nothing.
bool TextureBase::holds(const Rectangle& region) const {
    return alive() && _rowsUp == static_cast<int>(_area.height) && region.x >= _area.x &&
           region.y >= _area.y && region.right() <= _area.right() &&
           region.bottom() <= _area.bottom();
}

bool TextureBase::uploaded() const {
    return holds(whole());
}

void TextureBase::begin(const Rectangle& area) {
    const auto& f = gl::fn();
    if (area == whole()) dropParts();
    if (!alive()) {
        if (_texture) --gGlTextures;
        _texture = _framebuffer = 0;  // names of an older context are not ours to delete
        if (_generation != gl::contextGeneration()) _parts.clear();
        _generation = gl::contextGeneration();
        auto& spare = spareTargets();
        auto it = std::find_if(spare.begin(), spare.end(), [&](const SpareTarget& s) {
            return _renderTarget && s.width == _width && s.height == _height &&
                   s.generation == _generation;
        });
        if (it != spare.end()) {
            // Its store is reused as it stands, and cleared below like a new one.
            _texture = it->texture;
            _framebuffer = it->framebuffer;
            spare.erase(it);
        } else {
            f.GenTextures(1, &_texture);
        }
        if (_texture) ++gGlTextures;
    }
    _area = area;
    _rowsUp = 0;
    _reader.reset();
    _band = nullptr;
    _bandRow = _bandRows = 0;
    const int w = static_cast<int>(area.width), h = static_cast<int>(area.height);
    f.BindTexture(gl::TEXTURE_2D, _texture);
    f.PixelStorei(gl::UNPACK_ALIGNMENT, 1);
    // Pixels in memory go at once; rows that stream follow a band at a time.
    const bool inMemory = !_rgba.empty() && area == whole();
    f.TexImage2D(gl::TEXTURE_2D, 0, gl::RGBA, w, h, 0, gl::RGBA, gl::UNSIGNED_BYTE,
                 inMemory ? _rgba.data() : nullptr);
    ++gUploads;
    const bool mip = _mipmaps && !_renderTarget && isPowerOfTwo(_width) && isPowerOfTwo(_height);
    const gl::GLenum filter = _smoothing ? gl::LINEAR : gl::NEAREST;
    f.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_MIN_FILTER,
                    mip && _smoothing ? gl::LINEAR_MIPMAP_LINEAR : filter);
    f.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_MAG_FILTER, filter);
    f.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_WRAP_S, gl::CLAMP_TO_EDGE);
    f.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_WRAP_T, gl::CLAMP_TO_EDGE);
    if (inMemory) {
        finish();
        return;
    }
    if (_source && _rgba.empty()) _reader = _source();
    // A render target starts empty; so does a picture whose pixels cannot be had.
    if (!_reader && _rgba.empty()) {
        sendClear(h);
        finish();
    }
}

void TextureBase::sendClear(int rows) {
    const int w = static_cast<int>(_area.width);
    const int band = PixelRows::bandRows(w);
    const uint8_t* clear = zeros(static_cast<size_t>(w) * 4 * std::min(band, rows));
    for (int done = 0; done < rows;) {
        const int n = std::min(band, rows - done);
        gl::fn().TexSubImage2D(gl::TEXTURE_2D, 0, 0, _rowsUp + done, w, n, gl::RGBA,
                               gl::UNSIGNED_BYTE, clear);
        done += n;
    }
}

bool TextureBase::sendRows(int rows) {
    const auto& f = gl::fn();
    f.BindTexture(gl::TEXTURE_2D, _texture);
    f.PixelStorei(gl::UNPACK_ALIGNMENT, 1);
    const int areaRows = static_cast<int>(_area.height);
    const int x0 = static_cast<int>(_area.x), w = static_cast<int>(_area.width);
    const size_t rowBytes = static_cast<size_t>(_width) * 4;
    while (rows > 0 && _rowsUp < areaRows) {
        const int row = static_cast<int>(_area.y) + _rowsUp;  // of the picture
        const uint8_t* from = nullptr;
        int n = std::min(rows, areaRows - _rowsUp);
        if (!_rgba.empty()) {
            from = _rgba.data() + row * rowBytes;
        } else {
            // Bands above the area are passed, decoded only if they cannot be skipped.
            if (_reader && row >= _bandRow + _bandRows) {
                const int first = _reader->skipTo(row);
                if (first >= 0) {
                    _bandRow = first;
                    _bandRows = 0;
                }
            }
            while (_reader && row >= _bandRow + _bandRows) {
                _bandRow += _bandRows;
                _band = _reader->next(_bandRows);
                if (!_band) _reader.reset();
            }
            if (!_reader) {
                // The rest cannot be had: transparent rather than whatever the driver holds.
                sendClear(areaRows - _rowsUp);
                _rowsUp = areaRows;
                break;
            }
            from = _band + (row - _bandRow) * rowBytes;
            n = std::min(n, _bandRow + _bandRows - row);
        }
        if (w != _width) {
            // A narrower area: its columns of these rows, packed.
            _staging.resize(static_cast<size_t>(w) * 4 * n);
            for (int y = 0; y < n; ++y)
                std::copy_n(from + y * rowBytes + static_cast<size_t>(x0) * 4,
                            static_cast<size_t>(w) * 4, &_staging[static_cast<size_t>(y) * w * 4]);
            from = _staging.data();
        }
        f.TexSubImage2D(gl::TEXTURE_2D, 0, 0, _rowsUp, w, n, gl::RGBA, gl::UNSIGNED_BYTE, from);
        _rowsUp += n;
        rows -= n;
    }
    if (_rowsUp < areaRows) return true;
    finish();
    return false;
}

// GenerateMipmap works on the bound texture, so callers must have this one bound.
void TextureBase::finish() {
    _rowsUp = static_cast<int>(_area.height);
    const bool isWhole = _area == whole();
    if (isWhole && _mipmaps && !_renderTarget && isPowerOfTwo(_width) && isPowerOfTwo(_height))
        gl::fn().GenerateMipmap(gl::TEXTURE_2D);
    // Swapping with an empty vector gives the memory back, which clear() need not do. update()
    // reads an empty _rgba as having no copy to change.
    if (isWhole) std::vector<uint8_t>().swap(_rgba);
    _reader.reset();
    _band = nullptr;
    std::vector<uint8_t>().swap(_staging);
}

// Sends about `bytes` more and answers true while rows remain; false also when there is no live
// context. At width 1024 a budget of 1 MiB is 256 rows, and less than 4096 bytes is still one row.
// A whole picture in memory ignores the budget, as begin() sends it at once.
bool TextureBase::uploadSome(size_t bytes) {
    if (uploaded()) return false;
    if (!gl::loaded() || !gl::contextAlive(gl::contextGeneration())) return false;
    if (!alive() || !(_area == whole())) {
        begin(whole());
        if (uploaded()) return false;
    }
    const size_t rowBytes = static_cast<size_t>(_width) * 4;
    return sendRows(std::max(1, static_cast<int>(bytes / rowBytes)));
}

unsigned TextureBase::glTexture() {
    if (uploaded()) return _texture;
    if (!gl::loaded() || !gl::contextAlive(gl::contextGeneration())) return 0;
    // A part sent earlier is thrown away, whereas a whole that uploadSome() began is carried on.
    if (!alive() || !(_area == whole())) begin(whole());
    if (!uploaded()) sendRows(_height);
    return _texture;
}

unsigned TextureBase::glTexture(const Rectangle& region) {
    if (holds(region)) return _texture;
    // Only rows that stream can be sent in part; a whole picture in parts is finished.
    if (!_source || !_rgba.empty() || _renderTarget || _mipmaps || (alive() && _area == whole()))
        return glTexture();
    if (!gl::loaded() || !gl::contextAlive(gl::contextGeneration())) return 0;
    // Filtering reads a texel beyond a region's edge; a second keeps rounding honest.
    constexpr float kMargin = 2;
    Rectangle want{std::floor(region.x) - kMargin, std::floor(region.y) - kMargin, 0, 0};
    want.width = std::ceil(region.right()) + kMargin - want.x;
    want.height = std::ceil(region.bottom()) + kMargin - want.y;
    want = want.intersection(whole());
    if (want.isEmpty()) return glTexture();
    if (alive() && _generation == gl::contextGeneration() && !_area.isEmpty() &&
        _rowsUp == static_cast<int>(_area.height)) {
        // Captures come back (one a dish) showing the same few parts in turn: the part held is
        // set aside, and one set aside before may be the very part wanted, sent already.
        Part held{_texture, _area};
        auto it = std::find_if(_parts.begin(), _parts.end(),
                               [&](const Part& p) { return p.area == want; });
        if (it != _parts.end()) {
            _texture = it->texture;
            _area = it->area;
            _rowsUp = static_cast<int>(_area.height);
            _parts.erase(it);
            _parts.push_back(held);
            return _texture;
        }
        _parts.push_back(held);
        _texture = 0;  // begin() names the new part
        --gGlTextures;
        // Parts set aside hold no more than the whole picture would, the oldest going first.
        float kept = want.width * want.height;
        for (const Part& p : _parts) kept += p.area.width * p.area.height;
        while (!_parts.empty() && kept > static_cast<float>(_width) * _height) {
            kept -= _parts.front().area.width * _parts.front().area.height;
            gl::fn().DeleteTextures(1, &_parts.front().texture);
            _parts.erase(_parts.begin());
        }
    }
    begin(want);
    if (_rowsUp < static_cast<int>(_area.height)) sendRows(static_cast<int>(_area.height));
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
    dropParts();  // they hold the pixels from before
    const bool onGpu = uploaded();
    const bool partSent = !onGpu && alive() && _rowsUp > 0;
    if (!onGpu && alive()) {
        // A part sent for a capture, or half of the whole: the next draw sends it anew.
        _area = {};
        _rowsUp = 0;
    }
    // Half sent (or without a copy of its own): only a new picture is sure to be right.
    if (!onGpu && (_rgba.empty() || partSent)) return false;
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

// Made on first use and kept. Zero means failure, and in GL it names the default framebuffer, so
// binding it unchecked would draw elsewhere.
unsigned TextureBase::glFramebuffer() {
    if (!_renderTarget) return 0;
    // Comes before the test of _framebuffer: after a context change begin() clears the old name,
    // which would otherwise be returned.
    unsigned tex = glTexture();
    if (!tex) return 0;
    if (_framebuffer) return _framebuffer;
    const auto& f = gl::fn();
    gl::GLint previous = 0;
    // The framebuffer in use is put back afterwards, so a draw under way keeps its target.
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
