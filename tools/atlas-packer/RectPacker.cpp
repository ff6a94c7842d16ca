/*
 * Finds a page size by trial. It starts from a power-of-two guess based on the padded area and the
 * largest sides, then asks stb_rect_pack to fit the rectangles. After a failed try the page
 * doubles on one side until it would pass the limit. The places come back in input order, whatever
 * order the packer worked in.
 */
#include "tools/atlas-packer/RectPacker.h"

#define STBRP_STATIC
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>

#include <algorithm>
#include <cmath>

namespace atlaspack {
namespace {

int nextPowerOfTwo(long long value) {
    int p = 1;
    while (p < value) p *= 2;
    return p;
}

}  // namespace

std::optional<PackedPage> RectPacker::pack(const std::vector<PixelRect>& sizes) const {
    if (sizes.empty()) return PackedPage{1, 1, {}};
    long long area = 0;
    int widest = 0, tallest = 0;
    for (const PixelRect& s : sizes) {
        area += (long long)(s.width + _padding) * (s.height + _padding);
        widest = std::max(widest, s.width + 2 * _padding);
        tallest = std::max(tallest, s.height + 2 * _padding);
    }
    // A rectangle that cannot fit alone, with padding on both sides, rules out every allowed page.
    if (widest > _maxPageSize || tallest > _maxPageSize) return std::nullopt;
    // Ten 14 x 14 rectangles with padding 2 cover 10 * 16 * 16 = 2560, so side is 64 and the first
    // page is 64 x 32. That is too small by area, 64 x 64 holds nine at most, and 128 x 64
    // succeeds.
    int side = nextPowerOfTwo((long long)std::ceil(std::sqrt(double(area))));
    int width = std::max(side, nextPowerOfTwo(widest));
    int height = std::max(nextPowerOfTwo(tallest), std::max(1, side / 2));
    while (width <= _maxPageSize && height <= _maxPageSize) {
        if ((long long)width * height >= area) {
            if (auto page = tryPage(sizes, width, height)) return page;
        }
        // Grow the shorter side so the page stays close to square.
        if (height < width) {
            height *= 2;
        } else {
            width *= 2;
        }
    }
    return std::nullopt;
}

std::optional<PackedPage> RectPacker::tryPage(const std::vector<PixelRect>& sizes, int width,
                                              int height) const {
    // The usable area starts `padding` in from the top-left; each rectangle carries its padding
    // on the right and bottom, so the far edges get it too.
    const int usableWidth = width - _padding;
    const int usableHeight = height - _padding;
    // With a node for each column of the usable width, stb_rect_pack need not round widths up.
    std::vector<stbrp_node> nodes(size_t(std::max(usableWidth, 1)));
    stbrp_context context;
    stbrp_init_target(&context, usableWidth, usableHeight, nodes.data(), int(nodes.size()));
    std::vector<stbrp_rect> rects(sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i) {
        rects[i].id = int(i);
        rects[i].w = sizes[i].width + _padding;
        rects[i].h = sizes[i].height + _padding;
    }
    if (!stbrp_pack_rects(&context, rects.data(), int(rects.size()))) return std::nullopt;
    PackedPage page{width, height, std::vector<PixelRect>(sizes.size())};
    for (const stbrp_rect& r : rects) {
        page.places[size_t(r.id)] = {r.x + _padding, r.y + _padding, sizes[size_t(r.id)].width,
                                     sizes[size_t(r.id)].height};
    }
    return page;
}

}  // namespace atlaspack
