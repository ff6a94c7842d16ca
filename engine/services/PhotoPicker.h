#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/textures/BitmapData.h"

namespace eng {

namespace classic {
class Sprite;
}

// The photo-library browser of the desktop, drawn on the classic layer: the PNG and JPEG files
// of the user's pictures folder (and its direct subfolders) as thumbnails, a page at a time,
// with a cancel button. The GPU scene takes no touches while it is open. Traced
// ("photoPicker"); the script command "pickPhoto FILE" chooses a file as a finger would.
class PhotoPicker {
  public:
    using Chosen = std::function<void(const std::filesystem::path&)>;

    static PhotoPicker& shared();

    // Whether this platform can browse photos (a window, even an offscreen one).
    static bool available();
    // Opens the browser; `chosen` runs once with the picked file, never on cancel.
    void open(Chosen chosen);
    bool isOpen() const { return _box && !_boxLife.expired(); }
    // Picks `file` as if its thumbnail was tapped; false when the browser is not open.
    bool choose(const std::filesystem::path& file);
    void cancel();
    // The files offered, in the order shown.
    const std::vector<std::filesystem::path>& files() const { return _files; }
    int page() const { return _page; }
    int pageCount() const;
    void showPage(int page);

    // Width and height from the file's header (PNG, JPEG), without decoding the pixels.
    static std::optional<std::pair<int, int>> probeSize(const std::filesystem::path& file);
    // The picture, or nullopt when it is not a PNG or JPEG, cannot be decoded or is larger than
    // MAX_SIDE on a side or MAX_PIXELS in all.
    static std::optional<BitmapData> loadPhoto(const std::filesystem::path& file);
    static constexpr int MAX_SIDE = 8192;
    static constexpr int64_t MAX_PIXELS = 40'000'000;

    static void registerScriptCommand();

  private:
    void build();
    // Pages turn by a sideways drag too; a drag is no tap on the thumbnail it began on.
    void followDrags();
    void close();
    void listFiles();
    int perPage() const;

    classic::Sprite* _box = nullptr;  // owned by the classic layer's root
    classic::Sprite* _grid = nullptr;
    std::weak_ptr<void> _boxLife;
    std::vector<std::filesystem::path> _files;
    Chosen _chosen;
    int _page = 0;
    bool _sceneInputBefore = true;
    int _dragFinger = -1;
    float _dragFrom = 0;
    bool _dragged = false;
};

}  // namespace eng
