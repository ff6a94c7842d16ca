#include "engine/textures/BitmapData.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <utility>

#include "engine/textures/PngWriter.h"

namespace eng {

namespace {

// OR-ing this in makes a pixel opaque and leaves its colour alone.
constexpr uint32_t kOpaque = 0xFF000000u;

uint32_t channelShift(Channel channel) {
    switch (channel) {
        case Channel::Alpha:
            return 24;
        case Channel::Red:
            return 16;
        case Channel::Green:
            return 8;
        case Channel::Blue:
            return 0;
    }
    return 0;
}

// Integer pixel span [begin, end) of a float rectangle, rounded to the nearest pixel edges.
struct Span {
    int x0, y0, x1, y1;
    // Clamping can turn a span inside out: 12..15 in an image 10 wide becomes 12..10, which counts
    // as empty.
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// Nearest whole pixel; whole values, the usual case of block copies, skip the library call.
int roundToInt(float v) {
    const int whole = static_cast<int>(v);
    return static_cast<float>(whole) == v ? whole : static_cast<int>(std::lround(v));
}

// std::lround of a value from 0 to 255 without the library call: the fraction after truncation
// is exact in a float, and a half rounds up as lround rounds it away from zero.
inline uint32_t roundUnsigned(float v) {
    const auto whole = static_cast<uint32_t>(v);
    return whole + (v - static_cast<float>(whole) >= 0.5f);
}

Rectangle areaOf(const Span& s) {
    return {static_cast<float>(s.x0), static_cast<float>(s.y0), static_cast<float>(s.x1 - s.x0),
            static_cast<float>(s.y1 - s.y0)};
}

// Rounds both edges rather than the size, so rectangles that share an edge leave no gap or
// overlap. With x = 0.4 and width = 1.2 the edges 0.4 and 1.6 become 0 and 2.
Span pixelSpan(const Rectangle& r) {
    return {roundToInt(r.x), roundToInt(r.y), roundToInt(r.x + r.width),
            roundToInt(r.y + r.height)};
}

Span clampSpan(Span s, int width, int height) {
    return {std::max(s.x0, 0), std::max(s.y0, 0), std::min(s.x1, width), std::min(s.y1, height)};
}

// The part of a block copy inside both images: source span, destination span, destination origin.
struct Block {
    Span src, dst;
    int dx, dy;
};

// dx and dy say where the clipped source's corner would land before clipping to the destination,
// so a destination column x reads source column src.x0 + (x - dx).
Block clipBlock(const Rectangle& sourceRect, Point destPoint, int srcW, int srcH, int dstW,
                int dstH) {
    Span src = clampSpan(pixelSpan(sourceRect), srcW, srcH);
    if (src.empty()) return {src, {0, 0, 0, 0}, 0, 0};
    // Parts of the source rectangle cut off at the source's edges shift the destination too.
    int dx = roundToInt(destPoint.x) + (src.x0 - roundToInt(sourceRect.x));
    int dy = roundToInt(destPoint.y) + (src.y0 - roundToInt(sourceRect.y));
    return {src, clampSpan({dx, dy, dx + (src.x1 - src.x0), dy + (src.y1 - src.y0)}, dstW, dstH),
            dx, dy};
}

// Straight-alpha source-over of two ARGB pixels; `srcAlphaScale` (0..255) multiplies the source
// alpha.
uint32_t blendOver(uint32_t src, uint32_t dst, uint32_t srcAlphaScale = 255) {
    // Adding 127 before dividing by 255 rounds to the nearest value: alpha 128 at scale 128 gives
    // 16511 / 255 = 64.
    uint32_t sa = ((src >> 24) * srcAlphaScale + 127) / 255;
    if (sa == 0) return dst;
    if (sa == 255) return (src & 0x00FFFFFFu) | kOpaque;
    uint32_t da = dst >> 24;
    // Over nothing the source stands as it is; over an opaque pixel the weights share the
    // divisor 65025, a constant (2t + 255) / 510 rounds exactly as the general form.
    if (da == 0) return (src & 0x00FFFFFFu) | (sa << 24);
    if (da == 255) {
        auto over = [&](uint32_t shift) {
            // With source 200, destination 100 and sa = 128, t = 25600 + 12700 = 38300 and the
            // channel becomes 150.
            uint32_t t = ((src >> shift) & 0xFF) * sa + ((dst >> shift) & 0xFF) * (255 - sa);
            return ((2 * t + 255) / 510) << shift;
        };
        return kOpaque | over(16) | over(8) | over(0);
    }
    // Weights in 1/65025: source sa*255, destination da*(255-sa).
    uint32_t ws = sa * 255;
    uint32_t wd = da * (255 - sa);
    uint32_t wsum = ws + wd;
    uint32_t outA = (wsum + 127) / 255;
    // One reciprocal for the three channels; the estimate is corrected to the exact quotient.
    const float inverse = 1.0f / static_cast<float>(wsum);
    auto mix = [&](uint32_t shift) {
        uint32_t sc = (src >> shift) & 0xFF, dc = (dst >> shift) & 0xFF;
        // At most 255 * 65025 plus half of wsum, which is below 2^24, so the conversion to float
        // is exact and only the reciprocal and the product can be off.
        const uint32_t num = sc * ws + dc * wd + wsum / 2;
        uint32_t q = static_cast<uint32_t>(static_cast<float>(num) * inverse);
        if (q * wsum > num) --q;
        if ((q + 1) * wsum <= num) ++q;
        return q << shift;
    };
    return (outA << 24) | mix(16) | mix(8) | mix(0);
}

// Takes ownership of the surface and frees it on success and failure alike. A null surface is the
// loader's error and is logged here, so callers can pass the loader's result straight in.
std::optional<BitmapData> fromSurface(SDL_Surface* loaded, const char* what) {
    if (!loaded) {
        SDL_Log("BitmapData: cannot read %s: %s", what, IMG_GetError());
        return std::nullopt;
    }
    // Has to be read before the conversion, because the ARGB copy always has an alpha mask. Colour
    // keys and palettes count too, since they can carry transparency without one.
    bool hasAlpha =
        loaded->format->Amask != 0 || SDL_HasColorKey(loaded) || loaded->format->palette;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) {
        SDL_Log("BitmapData: cannot convert %s: %s", what, SDL_GetError());
        return std::nullopt;
    }
    BitmapData bitmap(argb->w, argb->h, hasAlpha, 0);
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        // Copied row by row because the surface's pitch may be larger than width * 4.
        const auto* row =
            static_cast<const uint8_t*>(argb->pixels) + static_cast<size_t>(y) * argb->pitch;
        std::memcpy(&bitmap.pixels()[static_cast<size_t>(y) * argb->w], row,
                    static_cast<size_t>(argb->w) * 4);
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    if (!hasAlpha)
        for (auto& p : bitmap.pixels()) p |= kOpaque;
    return bitmap;
}

}  // namespace

// One counter serves all images, so two separate changes never get the same number. It starts at
// 1, which leaves 0 free to mean "no tracked area" in _changedFrom. It is atomic, so images on
// different threads can draw from it.
uint64_t BitmapData::nextVersion() {
    static std::atomic<uint64_t> last{0};
    return ++last;
}

// Marks everything as changed: with no tracked area, changedSince() answers the whole image for
// any older version.
void BitmapData::touch() {
    _version = nextVersion();
    _changedFrom = 0;
}

// Gathers changes into one rectangle until a reader has fetched it. From version 5, touching A and
// then B gives version 7 with _changedFrom = 5 and the union of A and B. Once changedSince(5) has
// returned that, the next touch starts a new area from version 7.
void BitmapData::touch(const Rectangle& area) {
    if (_changedFrom == 0 || _changedSeen) {
        _changedFrom = _version;
        _changed = area;
        _changedSeen = false;
    } else if (!area.isEmpty()) {
        _changed = _changed.isEmpty() ? area : _changed.united(area);
    }
    _version = nextVersion();
}

// Empty means up to date. The tracked area is exact only for a reader that stands at _changedFrom;
// any other version gets the whole image, which is more than needed but never too little. Reading
// sets _changedSeen, so a second reader still at the old version gets the whole image after the
// next touch.
Rectangle BitmapData::changedSince(uint64_t version) const {
    if (version == _version) return {};
    if (_changedFrom != 0 && version == _changedFrom) {
        _changedSeen = true;
        return _changed;
    }
    return {0, 0, static_cast<float>(_width), static_cast<float>(_height)};
}

// Negative sizes become 0. The pixel count uses the clamped members, so _width, _height and
// _transparent do their work only if declared before _pixels.
BitmapData::BitmapData(int width, int height, bool transparent, uint32_t fillArgb)
    : _width(std::max(width, 0)),
      _height(std::max(height, 0)),
      _transparent(transparent),
      _pixels(static_cast<size_t>(_width) * _height, transparent ? fillArgb : fillArgb | kOpaque) {}

std::optional<BitmapData> BitmapData::load(const std::string& path) {
    return fromSurface(IMG_Load(path.c_str()), path.c_str());
}

namespace {
// Limit for each side on its own, with 16384 itself allowed; a square of that size takes 1 GiB at
// four bytes a pixel.
constexpr uint32_t kMaxDecodedSide = 16384;

// Reads two bytes, high one first, without a bounds check, so the caller must know that at + 1 is
// inside: 0x12, 0x34 gives 0x1234.
uint32_t big16(const std::vector<uint8_t>& bytes, size_t at) {
    return uint32_t(bytes[at]) << 8 | uint32_t(bytes[at + 1]);
}

uint32_t big32(const std::vector<uint8_t>& bytes, size_t at) {
    return big16(bytes, at) << 16 | big16(bytes, at + 2);
}

// The size a JPEG's frame header claims, from its first start-of-frame segment; nullopt when
// the segments end before one (the decoder then fails on its own).
std::optional<std::pair<uint32_t, uint32_t>> jpegSize(const std::vector<uint8_t>& bytes) {
    size_t at = 2;  // past the start-of-image marker
    while (at + 1 < bytes.size()) {
        if (bytes[at] != 0xFF) return std::nullopt;
        const uint8_t marker = bytes[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        at += 2;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
        // The end of the image or the start of scan data means no frame header came first. The
        // size test makes sure that both length bytes can be read.
        if (marker == 0xD9 || marker == 0xDA || at + 2 > bytes.size()) return std::nullopt;
        // C4, C8 and CC lie in the same range but do not start a frame.
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // Two bytes of length, one of precision, two of height and two of width make seven.
            // Height comes first in the file, hence the swapped offsets in the pair.
            if (at + 7 > bytes.size()) return std::nullopt;
            return std::pair{big16(bytes, at + 5), big16(bytes, at + 3)};
        }
        // The length counts its own two bytes, so this lands on the next marker. A length of 0 or
        // 1 lands on a length byte that is not 0xFF, and the walk ends there instead of looping.
        at += big16(bytes, at);
    }
    return std::nullopt;
}
}  // namespace

std::optional<BitmapData> BitmapData::decode(const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) {
        SDL_Log("BitmapData: cannot decode an empty buffer");
        return std::nullopt;
    }
    // Reads straight from the vector without copying, so rw has to be closed before bytes goes
    // away; each return below does that.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return std::nullopt;
    // Bytes come from outside (downloads, caches): only PNG and JPEG, and never a header that
    // claims more pixels than a picture of ours can have, since the other loaders trust it.
    const bool png = IMG_isPNG(rw), jpg = !png && IMG_isJPG(rw);
    if (!png && !jpg) {
        SDL_RWclose(rw);
        SDL_Log("BitmapData: image bytes are neither PNG nor JPEG");
        return std::nullopt;
    }
    std::optional<std::pair<uint32_t, uint32_t>> claimed;
    // The eight signature bytes, the first chunk's length and its type take 16 bytes; width and
    // height follow, four bytes each. A shorter buffer claims no size and is left to the decoder.
    if (png && bytes.size() >= 24) claimed = std::pair{big32(bytes, 16), big32(bytes, 20)};
    if (jpg) claimed = jpegSize(bytes);
    if (claimed && (claimed->first > kMaxDecodedSide || claimed->second > kMaxDecodedSide)) {
        SDL_RWclose(rw);
        SDL_Log("BitmapData: %s claims %ux%u pixels", png ? "PNG" : "JPEG", claimed->first,
                claimed->second);
        return std::nullopt;
    }
    // The loader for the recognised format is called directly, and it leaves rw open, so it is
    // closed here whether or not loading worked.
    SDL_Surface* loaded = png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
    SDL_RWclose(rw);
    return fromSurface(loaded, "image bytes");
}

bool BitmapData::savePng(const std::string& path) const {
    const std::vector<uint8_t> bytes = encodePng();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!bytes.empty() && out) out.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const bool ok = !bytes.empty() && out.good();
    if (!ok) SDL_Log("BitmapData: cannot save %s", path.c_str());
    return ok;
}

std::vector<uint8_t> BitmapData::encodePng() const {
    return PngWriter::encode(*this, PngWriter::level());
}

std::vector<uint8_t> BitmapData::premultipliedRgba() const {
    return premultipliedRgba({0, 0, static_cast<float>(_width), static_cast<float>(_height)});
}

std::vector<uint8_t> BitmapData::premultipliedRgba(const Rectangle& area) const {
    const Span s = clampSpan(pixelSpan(area), _width, _height);
    if (s.empty()) return {};
    const int w = s.x1 - s.x0;
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * (s.y1 - s.y0) * 4);
    uint8_t* out = rgba.data();
    const uint32_t opaque = _transparent ? 0 : kOpaque;
    for (int y = s.y0; y < s.y1; ++y, out += static_cast<size_t>(w) * 4) {
        const uint32_t* row = _pixels.data() + static_cast<size_t>(y) * _width + s.x0;
        // (c * a + 127) / 255 without a division, exact for every c and a, and each pixel's four
        // bytes stored at once: the loop vectorises.
        for (int x = 0; x < w; ++x) {
            const uint32_t p = row[x] | opaque;
            const uint32_t a = p >> 24;
            auto pre = [a](uint32_t c) {
                const uint32_t t = c * a + 128;
                return (t + (t >> 8)) >> 8;
            };
            const uint32_t r = pre((p >> 16) & 0xFF), g = pre((p >> 8) & 0xFF), b = pre(p & 0xFF);
            const uint32_t bytes = std::endian::native == std::endian::little
                                       ? r | g << 8 | b << 16 | a << 24
                                       : r << 24 | g << 16 | b << 8 | a;
            std::memcpy(out + 4 * static_cast<size_t>(x), &bytes, 4);
        }
    }
    return rgba;
}

uint32_t BitmapData::getPixel32(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return 0;
    return _pixels[static_cast<size_t>(y) * _width + x];
}

void BitmapData::setPixel32(int x, int y, uint32_t argb) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    _pixels[static_cast<size_t>(y) * _width + x] = _transparent ? argb : argb | kOpaque;
    touch(Rectangle{static_cast<float>(x), static_cast<float>(y), 1, 1});
}

// Replaces the pixels, alpha included, instead of blending over them. A rectangle wholly outside
// changes nothing and keeps the version.
void BitmapData::fillRect(const Rectangle& rect, uint32_t argb) {
    Span s = clampSpan(pixelSpan(rect), _width, _height);
    if (s.empty()) return;
    uint32_t value = _transparent ? argb : argb | kOpaque;
    for (int y = s.y0; y < s.y1; ++y)
        std::fill_n(&_pixels[static_cast<size_t>(y) * _width + s.x0], s.x1 - s.x0, value);
    touch(areaOf(s));
}

// Without mergeAlpha the source pixels replace the destination's, alpha included; with it they are
// blended over.
void BitmapData::copyPixels(const BitmapData& source, const Rectangle& sourceRect, Point destPoint,
                            bool mergeAlpha) {
    Block block =
        clipBlock(sourceRect, destPoint, source.width(), source.height(), _width, _height);
    if (block.dst.empty()) return;
    const Span& src = block.src;
    const Span& dst = block.dst;
    const int dx = block.dx, dy = block.dy;
    // Copying within one image: read from a snapshot so overlapping blocks stay intact.
    std::vector<uint32_t> snapshot;
    const std::vector<uint32_t>* from = &source._pixels;
    if (&source == this) {
        snapshot = _pixels;
        from = &snapshot;
    }
    // OR-ing in 0 or the full alpha mask applies each image's opacity rule without a branch for
    // every pixel.
    const uint32_t sourceOpaque = source._transparent ? 0 : kOpaque;
    const uint32_t destOpaque = _transparent ? 0 : kOpaque;
    const int n = dst.x1 - dst.x0;
    for (int y = dst.y0; y < dst.y1; ++y) {
        const int sy = src.y0 + (y - dy);
        // The part dst.x0 - dx skips source columns cut off at the left: with dx = -4 the copy
        // starts at column 0 and reads from src.x0 + 4.
        const uint32_t* s =
            from->data() + static_cast<size_t>(sy) * source._width + (src.x0 + (dst.x0 - dx));
        uint32_t* d = _pixels.data() + static_cast<size_t>(y) * _width + dst.x0;
        for (int i = 0; i < n; ++i) {
            const uint32_t p = s[i] | sourceOpaque;
            if (!mergeAlpha) {
                d[i] = p | destOpaque;
                continue;
            }
            // Most pixels of a stamp are empty or solid: only the edges need the full blend.
            const uint32_t a = p >> 24;
            if (a == 0) continue;
            d[i] = (a == 255 ? p : blendOver(p, d[i])) | destOpaque;
        }
    }
    touch(areaOf(dst));
}

// Replaces one channel of the destination with any channel of the source and leaves the other
// three as they are, with no blending.
void BitmapData::copyChannel(const BitmapData& source, const Rectangle& sourceRect, Point destPoint,
                             Channel sourceChannel, Channel destChannel) {
    Block block =
        clipBlock(sourceRect, destPoint, source.width(), source.height(), _width, _height);
    if (block.dst.empty()) return;
    const Span& src = block.src;
    const Span& dst = block.dst;
    const int dx = block.dx, dy = block.dy;
    // An opaque image keeps its alpha at 255.
    if (destChannel == Channel::Alpha && !_transparent) return;
    std::vector<uint32_t> snapshot;
    const std::vector<uint32_t>* from = &source._pixels;
    if (&source == this) {
        snapshot = _pixels;
        from = &snapshot;
    }
    uint32_t srcShift = channelShift(sourceChannel), dstShift = channelShift(destChannel);
    for (int y = dst.y0; y < dst.y1; ++y) {
        int sy = src.y0 + (y - dy);
        for (int x = dst.x0; x < dst.x1; ++x) {
            int sx = src.x0 + (x - dx);
            uint32_t s = (*from)[static_cast<size_t>(sy) * source._width + sx];
            if (!source._transparent) s |= kOpaque;
            uint32_t value = (s >> srcShift) & 0xFF;
            uint32_t& d = _pixels[static_cast<size_t>(y) * _width + x];
            // Clears the eight target bits, then puts the value there: 0x80 into the alpha of
            // 0xFF112233 gives 0x80112233.
            d = (d & ~(0xFFu << dstShift)) | (value << dstShift);
        }
    }
    touch(areaOf(dst));
}

void BitmapData::drawScaled(const BitmapData& source, const Rectangle& destRect, bool smoothing,
                            float alpha) {
    if (source.empty() || destRect.isEmpty() || alpha <= 0) return;
    Span dst = clampSpan(pixelSpan(destRect), _width, _height);
    if (dst.empty()) return;
    BitmapData copy;
    const BitmapData* src = &source;
    if (&source == this) {
        copy = source;
        src = &copy;
    }
    auto alphaScale = static_cast<uint32_t>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255));
    const float toSourceX = src->_width / destRect.width;
    const float toSourceY = src->_height / destRect.height;
    const uint32_t sourceOpaque = src->_transparent ? 0 : kOpaque;
    const uint32_t destOpaque = _transparent ? 0 : kOpaque;
    // Sample at pixel centres; edges clamp to the border texels, so no transparent fringe. The
    // sample places depend on the column or the row alone, so they are worked out once.
    struct Tap {
        int i0, i1;  // the texels either side, clamped to the image
        float f;     // the weight of i1
    };
    auto taps = [smoothing](int begin, int end, float origin, float toSource, int size) {
        std::vector<Tap> out(static_cast<size_t>(end - begin));
        for (int d = begin; d < end; ++d) {
            const float t = (d + 0.5f - origin) * toSource - 0.5f;
            Tap& tap = out[static_cast<size_t>(d - begin)];
            if (!smoothing) {
                tap.i0 = tap.i1 = std::clamp(static_cast<int>(std::floor(t + 0.5f)), 0, size - 1);
                tap.f = 0;
                continue;
            }
            const int i = static_cast<int>(std::floor(t));
            tap.i0 = std::clamp(i, 0, size - 1);
            tap.i1 = std::clamp(i + 1, 0, size - 1);
            tap.f = t - i;
        }
        return out;
    };
    const std::vector<Tap> columns = taps(dst.x0, dst.x1, destRect.x, toSourceX, src->_width);
    const std::vector<Tap> rows = taps(dst.y0, dst.y1, destRect.y, toSourceY, src->_height);
    const uint32_t* texels = src->_pixels.data();
    const size_t pitch = static_cast<size_t>(src->_width);
    // Without smoothing, or one texel a pixel at a whole-pixel place, every sample is a texel.
    const bool columnsOnCentres =
        std::all_of(columns.begin(), columns.end(), [](const Tap& t) { return t.f == 0; });
    for (int y = dst.y0; y < dst.y1; ++y) {
        const Tap& row = rows[static_cast<size_t>(y - dst.y0)];
        const uint32_t* top = texels + static_cast<size_t>(row.i0) * pitch;
        const uint32_t* bottom = texels + static_cast<size_t>(row.i1) * pitch;
        const float fy = row.f;
        uint32_t* d = _pixels.data() + static_cast<size_t>(y) * _width;
        if (columnsOnCentres && fy == 0) {
            for (int x = dst.x0; x < dst.x1; ++x) {
                const uint32_t p = top[columns[static_cast<size_t>(x - dst.x0)].i0] | sourceOpaque;
                d[x] = ((p >> 24) ? blendOver(p, d[x], alphaScale) : d[x]) | destOpaque;
            }
            continue;
        }
        for (int x = dst.x0; x < dst.x1; ++x) {
            const Tap& column = columns[static_cast<size_t>(x - dst.x0)];
            const uint32_t q[4] = {top[column.i0] | sourceOpaque, top[column.i1] | sourceOpaque,
                                   bottom[column.i0] | sourceOpaque,
                                   bottom[column.i1] | sourceOpaque};
            // Nothing to mix in, the same texel four times, or a sample on a texel's centre: the
            // mix below gives that texel exactly, so it is skipped (the weights sum to one within
            // a few float steps, far from moving a rounding).
            uint32_t s;
            const float fx = column.f;
            if (((q[0] | q[1] | q[2] | q[3]) >> 24) == 0) {
                d[x] |= destOpaque;
                continue;
            } else if ((q[0] == q[1] && q[0] == q[2] && q[0] == q[3]) || (fx == 0 && fy == 0)) {
                s = (q[0] >> 24) ? q[0] : 0;
            } else {
                const float w[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
                // Interpolate premultiplied, so transparent texels do not bleed their colour.
                float a = 0, r = 0, g = 0, b = 0;
                for (int i = 0; i < 4; ++i) {
                    float qa = (q[i] >> 24) * w[i];
                    a += qa;
                    r += ((q[i] >> 16) & 0xFF) * qa;
                    g += ((q[i] >> 8) & 0xFF) * qa;
                    b += (q[i] & 0xFF) * qa;
                }
                if (a <= 0) {
                    s = 0;
                } else {
                    auto c = [&](float value) {
                        return roundUnsigned(std::clamp(value / a, 0.0f, 255.0f));
                    };
                    const uint32_t ia = roundUnsigned(std::clamp(a, 0.0f, 255.0f));
                    s = (ia << 24) | (c(r) << 16) | (c(g) << 8) | c(b);
                }
            }
            d[x] = blendOver(s, d[x], alphaScale) | destOpaque;
        }
    }
    touch(areaOf(dst));
}

}  // namespace eng
