/*
 * Parses SVG text with librsvg and draws it through cairo into a new transparent image of the
 * document's own pixel size. Failures become exceptions that begin with the source name, and the
 * smart pointers release the library objects on those paths too.
 */
#include "tools/atlas-packer/SvgRasterizer.h"

#include <librsvg/rsvg.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace atlaspack {
namespace {

struct HandleDeleter {
    void operator()(RsvgHandle* h) const { g_object_unref(h); }
};
struct ContextDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};

// Takes over the error and frees it, so a caller must not use the pointer afterwards.
std::string takeMessage(GError* error) {
    std::string message = error ? error->message : "unknown error";
    if (error) g_error_free(error);
    return message;
}

}  // namespace

RasterImage SvgRasterizer::rasterize(const std::string& svgText, const std::string& sourceName) {
    GError* error = nullptr;
    std::unique_ptr<RsvgHandle, HandleDeleter> handle(rsvg_handle_new_from_data(
        reinterpret_cast<const guint8*>(svgText.data()), svgText.size(), &error));
    if (!handle)
        throw std::runtime_error(sourceName + ": not a readable SVG: " + takeMessage(error));

    gdouble width = 0, height = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &width, &height)) {
        throw std::runtime_error(sourceName + ": the svg element needs a width and height in px");
    }
    // Fractional sizes round up so the edge is not cut off: 64.2 gives 65 pixels. The small offset
    // keeps rounding noise from adding a column, so 64.0000001 stays 64.
    const int pixelWidth = int(std::ceil(width - 1e-6));
    const int pixelHeight = int(std::ceil(height - 1e-6));
    if (pixelWidth < 1 || pixelHeight < 1 || pixelWidth > 8192 || pixelHeight > 8192) {
        throw std::runtime_error(sourceName + ": unusable size " + std::to_string(width) + " x " +
                                 std::to_string(height));
    }
    RasterImage image(pixelWidth, pixelHeight);
    std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(image.surface()));
    // The viewport keeps the unrounded size. Using the pixel size would stretch the drawing
    // slightly and break the scale of 1.
    const RsvgRectangle viewport{0, 0, width, height};
    if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &error)) {
        throw std::runtime_error(sourceName + ": cannot render: " + takeMessage(error));
    }
    return image;
}

RasterImage SvgRasterizer::rasterizeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return rasterize(text.str(), path);
}

}  // namespace atlaspack
