/*
 * Wraps a cairo ARGB32 surface and works on its pixels directly. Each pixel is a 32-bit word with
 * alpha in the top byte and colours already multiplied by it. Code that touches this memory
 * flushes the surface first and, after writing, marks it dirty, so that cairo and the raw bytes
 * agree. Finished images leave either as a PNG through cairo or as RGBA bytes through
 * eng::TextureFile.
 */
#include "tools/atlas-packer/RasterImage.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "engine/textures/TextureFile.h"

namespace atlaspack {

RasterImage::RasterImage(int width, int height)
    : _width(width),
      _height(height),
      _surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)) {
    // On failure cairo returns a surface in an error state rather than null, so the status has to
    // be asked for.
    if (cairo_surface_status(_surface.get()) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot allocate a " + std::to_string(width) + " x " +
                                 std::to_string(height) + " image");
    }
    // A fresh cairo image surface is zeroed, i.e. transparent.
}

PixelRect RasterImage::opaqueBounds() const {
    cairo_surface_flush(_surface.get());
    const unsigned char* data = cairo_image_surface_get_data(_surface.get());
    const int stride = cairo_image_surface_get_stride(_surface.get());
    // Starts with the bounds inside out, so the first visible pixel sets all four. Rows run
    // downwards, which is why bottom needs no comparison.
    int left = _width, top = _height, right = -1, bottom = -1;
    for (int y = 0; y < _height; ++y) {
        // Rows are stride bytes apart, which can be more than width * 4.
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < _width; ++x) {
            if ((row[x] >> 24) == 0) continue;
            if (x < left) left = x;
            if (x > right) right = x;
            if (y < top) top = y;
            bottom = y;
        }
    }
    // A fully transparent image yields one pixel instead of an empty rectangle, so trimming still
    // leaves something to place.
    if (right < 0) return {0, 0, 1, 1};
    // Both ends are inclusive, hence the + 1: columns 3 to 7 are 5 wide.
    return {left, top, right - left + 1, bottom - top + 1};
}

void RasterImage::copyFrom(const RasterImage& source, const PixelRect& from, int x, int y) {
    // The raw copy below has no bounds of its own, so both rectangles are checked before any pixel
    // is written.
    if (from.x < 0 || from.y < 0 || from.x + from.width > source._width ||
        from.y + from.height > source._height || x < 0 || y < 0 || x + from.width > _width ||
        y + from.height > _height) {
        throw std::logic_error("copy outside of an image");
    }
    cairo_surface_flush(source._surface.get());
    cairo_surface_flush(_surface.get());
    const unsigned char* src = cairo_image_surface_get_data(source._surface.get());
    unsigned char* dst = cairo_image_surface_get_data(_surface.get());
    const int srcStride = cairo_image_surface_get_stride(source._surface.get());
    const int dstStride = cairo_image_surface_get_stride(_surface.get());
    for (int row = 0; row < from.height; ++row) {
        // Replaces the target pixels, alpha included, instead of blending. Both surfaces share one
        // format, so no conversion is needed.
        std::memcpy(dst + (y + row) * dstStride + x * 4,
                    src + (from.y + row) * srcStride + from.x * 4, size_t(from.width) * 4);
    }
    cairo_surface_mark_dirty(_surface.get());
}

void RasterImage::writePng(const std::string& path) const {
    // cairo un-premultiplies ARGB32 into straight RGBA and writes no time chunk.
    const cairo_status_t status = cairo_surface_write_to_png(_surface.get(), path.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot write " + path + ": " + cairo_status_to_string(status));
    }
}

std::vector<uint8_t> RasterImage::premultipliedRgba() const {
    cairo_surface_flush(_surface.get());
    const unsigned char* data = cairo_image_surface_get_data(_surface.get());
    const int stride = cairo_image_surface_get_stride(_surface.get());
    // The vector starts zeroed, and the skip for transparent pixels relies on that. That skip also
    // prevents a division by a == 0.
    std::vector<uint8_t> rgba(size_t(_width) * _height * 4);
    uint8_t* out = rgba.data();
    for (int y = 0; y < _height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < _width; ++x, out += 4) {
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            if (a == 0) continue;  // cairo's PNG writer makes these 0, 0, 0, 0
            // cairo's un-premultiply for the PNG, then the game's premultiply of what it loads.
            auto channel = [a](uint32_t c) {
                // Adding a / 2 here and 127 below rounds to nearest. With a = 128 and c = 64,
                // straight is 16384 / 128 = 128, and the result is 16511 / 255 = 64.
                const uint32_t straight = (c * 255 + a / 2) / a;
                return static_cast<uint8_t>((straight * a + 127) / 255);
            };
            // Shifting the word, not reading its bytes, gives red first whatever the machine's
            // byte order.
            out[0] = channel((p >> 16) & 0xFF);
            out[1] = channel((p >> 8) & 0xFF);
            out[2] = channel(p & 0xFF);
            out[3] = static_cast<uint8_t>(a);
        }
    }
    return rgba;
}

void RasterImage::writeTexture(const std::string& path) const {
    // The bytes passed on are tightly packed, width * 4 per row, without cairo's stride.
    if (!eng::TextureFile::write(path, _width, _height, premultipliedRgba()))
        throw std::runtime_error("cannot write " + path);
}

}  // namespace atlaspack
