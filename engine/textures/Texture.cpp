/*
 * Builds textures as views: a shared base image, a region of it in pixels, an optional trim frame
 * and a scale. The factories either make a new base from pixels or a callback, or reuse a parent's
 * base for a part of it, so a part keeps the base alive even after the parent texture is gone.
 * Sizes are kept in pixels and divided by the scale when asked for.
 */
#include "engine/textures/Texture.h"

#include "engine/textures/TextureBase.h"

namespace eng {

namespace {
// Texture's constructor is protected; factories below build through this.
struct MadeTexture : Texture {
    MadeTexture(std::shared_ptr<TextureBase> base, Rectangle region, std::optional<Rectangle> frame,
                float scale) {
        _base = std::move(base);
        _region = region;
        _frame = frame;
        _scale = scale;
    }
};
}  // namespace

std::shared_ptr<Texture> Texture::fromBitmapData(const BitmapData& bitmap, bool mipmaps,
                                                 float scale) {
    auto base = std::make_shared<TextureBase>(bitmap, mipmaps);
    Rectangle region{0, 0, static_cast<float>(bitmap.width()), static_cast<float>(bitmap.height())};
    return std::make_shared<MadeTexture>(std::move(base), region, std::nullopt,
                                         scale > 0 ? scale : 1);
}

std::shared_ptr<Texture> Texture::fromPixelSource(int width, int height,
                                                  TextureBase::PixelSource source, bool mipmaps,
                                                  float scale) {
    auto base = std::make_shared<TextureBase>(width, height, std::move(source), mipmaps);
    Rectangle region{0, 0, static_cast<float>(width), static_cast<float>(height)};
    return std::make_shared<MadeTexture>(std::move(base), region, std::nullopt,
                                         scale > 0 ? scale : 1);
}

std::shared_ptr<Texture> Texture::fromFile(const std::string& pngPath) {
    std::optional<BitmapData> bitmap = BitmapData::load(pngPath);
    if (!bitmap) return nullptr;
    return fromBitmapData(*bitmap);
}

// Regions nest: with a parent at scale 2 whose own region starts at (100, 0), the part {10, 20,
// 30, 40} becomes {120, 40, 60, 80} of the base. The part is not clipped to the parent.
std::shared_ptr<Texture> Texture::fromTexture(std::shared_ptr<Texture> parent,
                                              const Rectangle& region,
                                              std::optional<Rectangle> frame) {
    // Without a parent (logic tests with no image) the sizes still hold; nothing is drawn.
    float s = parent ? parent->_scale : 1;
    Rectangle origin = parent ? parent->_region : Rectangle{};
    Rectangle r{origin.x + region.x * s, origin.y + region.y * s, region.width * s,
                region.height * s};
    // The frame is relative to the region, so it is scaled but not moved by the parent's origin.
    if (frame) *frame = {frame->x * s, frame->y * s, frame->width * s, frame->height * s};
    return std::make_shared<MadeTexture>(parent ? parent->_base : nullptr, r, frame, s);
}

float Texture::width() const {
    // A region 60 pixels wide with a frame of 80 at scale 2 answers 40.
    return (_frame ? _frame->width : _region.width) / _scale;
}

float Texture::height() const {
    return (_frame ? _frame->height : _region.height) / _scale;
}

}  // namespace eng
