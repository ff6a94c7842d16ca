/*
 * Packs small pictures into square page bitmaps and hands out textures that are regions of a
 * page's one texture. A picture gets a padded cell, is copied into the page's pixels with its
 * border repeated, and the changed cell is then offered to the page's GL copy. Pages hold their
 * pictures weakly, so the textures given out decide how long a page stays in use; unused pages are
 * swept when another picture is about to be packed. Room inside a page is not reclaimed while one
 * of its pictures lives.
 */
#include "engine/textures/DynamicAtlas.h"

#include <algorithm>
#include <optional>

#include "engine/textures/TextureBase.h"

namespace eng {

struct DynamicAtlas::Page {
    struct Shelf {
        int y, height, x;
    };
    std::shared_ptr<BitmapData> pixels;
    std::shared_ptr<Texture> whole;
    std::vector<Shelf> shelves;
    std::vector<std::weak_ptr<Texture>> pictures;

    explicit Page(int size) : pixels(std::make_shared<BitmapData>(size, size, true, 0)) {
        // Asked for at every upload, so a later GL context gets the page as it stands.
        auto source = pixels;
        // The callback shares the bitmap rather than pointing at the page, so a base kept alive
        // elsewhere can still upload after the page is gone.
        whole = Texture::fromPixelSource(size, size, [source] {
            return PixelRows::of(
                std::make_shared<const std::vector<uint8_t>>(source->premultipliedRgba()),
                source->width(), source->height());
        });
    }

    bool used() const {
        return std::any_of(pictures.begin(), pictures.end(),
                           [](const auto& p) { return !p.expired(); });
    }

    // The top left corner of a free cell of w x h, taken; nullopt when the page is full.
    std::optional<Point> place(int w, int h) {
        const int size = pixels->width();
        // With a padding of 2, a 60 x 28 picture has a 64 x 32 cell and opens a shelf at y 0; a 30
        // x 20 one then takes a 34 x 24 cell on it at x 64.
        for (Shelf& s : shelves)
            if (h <= s.height && s.x + w <= size) {
                const Point at{static_cast<float>(s.x), static_cast<float>(s.y)};
                s.x += w;
                return at;
            }
        // Shelves are stacked in order, so the bottom of the last is the first free row.
        const int y = shelves.empty() ? 0 : shelves.back().y + shelves.back().height;
        if (y + h > size || w > size) return std::nullopt;
        shelves.push_back({y, h, w});
        return Point{0, static_cast<float>(y)};
    }
};

DynamicAtlas::DynamicAtlas(int pageSize, int padding)
    : _pageSize(std::max(1, pageSize)), _padding(std::max(0, padding)) {}

DynamicAtlas::~DynamicAtlas() = default;

void DynamicAtlas::dropUnusedPages() {
    std::erase_if(_pages, [](const auto& page) { return !page->used(); });
    std::erase_if(_known, [](const Known& k) { return k.texture.expired(); });
}

std::shared_ptr<Texture> DynamicAtlas::add(const std::shared_ptr<const BitmapData>& picture) {
    if (!picture) return nullptr;
    // Matching on a bare address holds up because versions are unique in the process: an image
    // later made at that address with other pixels has another version.
    for (const Known& k : _known)
        if (k.image == picture.get() && k.version == picture->version())
            if (auto texture = k.texture.lock()) return texture;
    auto texture = add(*picture);
    _known.push_back({picture.get(), picture->version(), texture});
    return texture;
}

std::shared_ptr<Texture> DynamicAtlas::add(const BitmapData& picture) {
    const int w = picture.width(), h = picture.height(), pad = _padding;
    const int cellW = w + 2 * pad, cellH = h + 2 * pad;
    if (picture.empty() || cellW > _pageSize || cellH > _pageSize)
        return Texture::fromBitmapData(picture);
    dropUnusedPages();
    Page* page = nullptr;
    std::optional<Point> cell;
    for (const auto& p : _pages)
        if ((cell = p->place(cellW, cellH))) {
            page = p.get();
            break;
        }
    if (!page) {
        page = _pages.emplace_back(std::make_unique<Page>(_pageSize)).get();
        // Cannot fail: the cell was checked against the page size above and the new page is empty.
        cell = page->place(cellW, cellH);
    }
    BitmapData& pixels = *page->pixels;
    const int x0 = static_cast<int>(cell->x) + pad, y0 = static_cast<int>(cell->y) + pad;
    const Rectangle whole{0, 0, static_cast<float>(w), static_cast<float>(h)};
    pixels.copyPixels(picture, whole, {static_cast<float>(x0), static_cast<float>(y0)});
    // Edge pixels repeated outwards: the filter of a scaled draw meets what clamping would give.
    auto& out = pixels.pixels();
    for (int y = -pad; y < h + pad; ++y)
        for (int x = -pad; x < w + pad; ++x)
            if (x < 0 || y < 0 || x >= w || y >= h)
                out[static_cast<size_t>(y0 + y) * _pageSize + (x0 + x)] =
                    out[static_cast<size_t>(y0 + std::clamp(y, 0, h - 1)) * _pageSize +
                        (x0 + std::clamp(x, 0, w - 1))];
    const Rectangle area{cell->x, cell->y, static_cast<float>(cellW), static_cast<float>(cellH)};
    // The border was written straight into the pixel vector, which does not move the version on by
    // itself.
    pixels.touch(area);
    // On the GPU already: send the new cell alone. Not yet sent (or only a part, for a
    // capture): the next upload takes it.
    page->whole->base()->update(pixels, area);
    auto texture =
        Texture::fromTexture(page->whole, {static_cast<float>(x0), static_cast<float>(y0),
                                           static_cast<float>(w), static_cast<float>(h)});
    page->pictures.push_back(texture);
    return texture;
}

}  // namespace eng
