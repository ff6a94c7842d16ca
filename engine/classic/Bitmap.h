#pragma once

#include <cstdint>
#include <memory>

#include "engine/classic/DisplayObject.h"
#include "engine/textures/BitmapData.h"

namespace eng {
class Texture;
}

namespace eng::classic {

// Shows a CPU image that others may keep drawing into; uploaded again only when it changed.
class Bitmap : public DisplayObject {
  public:
    explicit Bitmap(std::shared_ptr<BitmapData> bitmapData = nullptr, bool smoothing = false);
    ~Bitmap() override;

    std::shared_ptr<BitmapData> bitmapData;
    // Off: every source pixel becomes a block of screen pixels when scaled.
    bool smoothing;

    Rectangle localBounds() const override;
    // A texture that holds bitmapData's pixels already (a cell of a shared page): drawn instead of
    // an upload of its own while bitmapData is that image unchanged and drawn at its own size.
    void setPacked(std::shared_ptr<Texture> texture);
    // Uploads done so far (a test can see that an unchanged image is not sent again).
    int uploads() const { return _uploads; }

  protected:
    void draw(Painter& painter, const ColorTransform& transform) override;

  private:
    std::shared_ptr<Texture> _texture;
    std::shared_ptr<Texture> _packed;
    const BitmapData* _packedFrom = nullptr;
    uint64_t _packedVersion = 0;
    const BitmapData* _uploadedFrom = nullptr;
    uint64_t _uploadedVersion = 0;
    int _uploadedWidth = 0, _uploadedHeight = 0;
    int _uploads = 0;
};

}  // namespace eng::classic
