#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace atlaspack {

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect&) const = default;
};

// A premultiplied ARGB32 cairo surface with the few operations the pipeline needs.
class RasterImage {
  public:
    RasterImage(int width, int height);  // fully transparent

    int width() const { return _width; }
    int height() const { return _height; }
    cairo_surface_t* surface() const { return _surface.get(); }

    // Smallest rectangle holding every pixel with alpha > 0; 1 x 1 at the origin if none.
    PixelRect opaqueBounds() const;
    // Copies `from` of `source` unblended to (x, y).
    void copyFrom(const RasterImage& source, const PixelRect& from, int x, int y);
    // Straight-alpha RGBA PNG without timestamps; throws naming `path` on failure.
    void writePng(const std::string& path) const;
    // RGBA premultiplied exactly as the game premultiplies the PNG it loads, so both forms of a
    // page draw the same.
    std::vector<uint8_t> premultipliedRgba() const;
    // The game's texture file (eng::TextureFile); throws naming `path` on failure.
    void writeTexture(const std::string& path) const;

  private:
    struct SurfaceDeleter {
        void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
    };
    int _width;
    int _height;
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> _surface;
};

}  // namespace atlaspack
