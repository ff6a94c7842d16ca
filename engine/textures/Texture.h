#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Rectangle.h"
#include "engine/textures/BitmapData.h"
#include "engine/textures/TextureBase.h"

namespace eng {

// A region of a base image. Width and height are the untrimmed frame size in design units and are
// known without a GPU, so logic tests need none.
class Texture {
  public:
    static std::shared_ptr<Texture> fromBitmapData(const BitmapData& bitmap, bool mipmaps = false,
                                                   float scale = 1);
    static std::shared_ptr<Texture> fromFile(const std::string& pngPath);  // nullptr if unreadable
    // A picture of known size whose premultiplied pixels are asked for when it is first drawn.
    static std::shared_ptr<Texture> fromPixelSource(int width, int height,
                                                    TextureBase::PixelSource source,
                                                    bool mipmaps = false, float scale = 1);
    // A sub-region of `parent` in its units; `frame` (optional) restores trimmed borders: it is
    // {frameX, frameY, frameWidth, frameHeight} of the region list (frameX <= 0 for a trimmed
    // left).
    static std::shared_ptr<Texture> fromTexture(std::shared_ptr<Texture> parent,
                                                const Rectangle& region,
                                                std::optional<Rectangle> frame = std::nullopt);

    float width() const;
    float height() const;
    // Region inside the base image, in pixels.
    const Rectangle& region() const { return _region; }
    // Trim frame, if trimmed: the region is drawn at (-frame.x, -frame.y) inside frame.width x
    // height.
    const std::optional<Rectangle>& frame() const { return _frame; }
    float scale() const { return _scale; }
    TextureBase* base() const { return _base.get(); }
    const std::shared_ptr<TextureBase>& sharedBase() const { return _base; }

  protected:
    Texture() = default;
    std::shared_ptr<TextureBase> _base;
    Rectangle _region;
    std::optional<Rectangle> _frame;
    float _scale = 1;
};

}  // namespace eng
