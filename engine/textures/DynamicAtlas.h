#pragma once

#include <memory>
#include <vector>

#include "engine/textures/BitmapData.h"
#include "engine/textures/Texture.h"

namespace eng {

// Pictures made at run time (downloaded icons, interface bitmaps) packed into shared pages, so
// that pictures drawn one after another bind one texture and take one draw call. Shelf packing:
// a picture goes on the first shelf with room, else on a new shelf, else on a new page. Each one
// has its edge pixels repeated into the padding around it, so a scaled, filtered draw samples what
// a texture of its own would. A picture larger than a page keeps a texture of its own; a page
// whose pictures are all gone is dropped.
class DynamicAtlas {
  public:
    explicit DynamicAtlas(int pageSize = 512, int padding = 2);
    ~DynamicAtlas();
    DynamicAtlas(const DynamicAtlas&) = delete;
    DynamicAtlas& operator=(const DynamicAtlas&) = delete;

    // A texture of the picture as it is now. The same image at the same version, added again
    // while its texture lives, answers that texture.
    std::shared_ptr<Texture> add(const std::shared_ptr<const BitmapData>& picture);
    std::shared_ptr<Texture> add(const BitmapData& picture);

    int pageSize() const { return _pageSize; }
    // Pages alive now (pictures that keep their own textures not counted).
    int pageCount() const { return static_cast<int>(_pages.size()); }

  private:
    struct Page;
    struct Known {
        const BitmapData* image = nullptr;
        uint64_t version = 0;
        std::weak_ptr<Texture> texture;
    };
    void dropUnusedPages();

    int _pageSize;
    int _padding;
    std::vector<std::unique_ptr<Page>> _pages;
    std::vector<Known> _known;
};

}  // namespace eng
