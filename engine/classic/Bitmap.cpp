/*
 * Draws a CPU image as a textured quad and keeps the uploaded texture between frames. Each draw
 * works out the upload size, then takes the first source that fits: the packed texture, the cached
 * one as it is, the cached one with its changed area updated, or a fresh upload. The image's
 * address, its version and the upload size decide whether a cached texture still matches.
 */
#include "engine/classic/Bitmap.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Painter.h"
#include "engine/textures/Texture.h"
#include "engine/textures/TextureBase.h"

namespace eng::classic {

Bitmap::Bitmap(std::shared_ptr<BitmapData> data, bool smooth)
    : bitmapData(std::move(data)), smoothing(smooth) {}

Bitmap::~Bitmap() = default;

Rectangle Bitmap::localBounds() const {
    if (!bitmapData) return {};
    return {0, 0, static_cast<float>(bitmapData->width()),
            static_cast<float>(bitmapData->height())};
}

// Records the image and version held at this moment, so bitmapData has to be set first; a later
// swap or drawing makes draw ignore the packed texture.
void Bitmap::setPacked(std::shared_ptr<Texture> texture) {
    _packed = std::move(texture);
    _packedFrom = _packed ? bitmapData.get() : nullptr;
    _packedVersion = _packed && bitmapData ? bitmapData->version() : 0;
}

void Bitmap::draw(Painter& painter, const ColorTransform& transform) {
    if (!bitmapData || bitmapData->empty()) return;
    const BitmapData& source = *bitmapData;
    auto& state = painter.state();
    int uploadW = source.width(), uploadH = source.height();
    // A 10 pixel wide source under a horizontal scale of 2.5 is uploaded 25 pixels wide. Rounding
    // tx and ty changes the painter's state, which render restores with popState.
    if (!smoothing) {
        // Hard pixels: scale on the CPU to the screen size, and sit on whole pixels, so the GPU's
        // filter has nothing to blend.
        uploadW = std::max(
            1, static_cast<int>(std::lround(std::fabs(state.modelview.a) * source.width())));
        uploadH = std::max(
            1, static_cast<int>(std::lround(std::fabs(state.modelview.d) * source.height())));
        state.modelview.tx = std::round(state.modelview.tx);
        state.modelview.ty = std::round(state.modelview.ty);
    }
    const bool unscaled = uploadW == source.width() && uploadH == source.height();
    uint32_t rgb = 0xFFFFFF;
    float a = 1;
    applyColor(painter, transform, rgb, a);
    if (_packed && unscaled && _packedFrom == &source && _packedVersion == source.version()) {
        painter.drawQuad(_packed.get(), localBounds(), rgb, a);
        return;
    }
    const bool sameImage = _texture && _uploadedFrom == &source && _uploadedWidth == uploadW &&
                           _uploadedHeight == uploadH;
    // When update returns false, the version still differs and the next branch uploads the whole
    // image.
    if (sameImage && _uploadedVersion != source.version() && unscaled &&
        _texture->base()->update(source, source.changedSince(_uploadedVersion))) {
        // Drawn into since: only what the drawing touched went up again.
        _uploadedVersion = source.version();
        ++_uploads;
    } else if (!sameImage || _uploadedVersion != source.version()) {
        if (unscaled) {
            _texture = Texture::fromBitmapData(source);
        } else {
            BitmapData scaled(uploadW, uploadH, true, 0);
            scaled.drawScaled(
                source, {0, 0, static_cast<float>(uploadW), static_cast<float>(uploadH)}, false);
            _texture = Texture::fromBitmapData(scaled);
        }
        _uploadedFrom = &source;
        _uploadedVersion = source.version();
        _uploadedWidth = uploadW;
        _uploadedHeight = uploadH;
        ++_uploads;
    }
    // The quad keeps the source's size in own space; the modelview scales it up to the pixels that
    // were uploaded.
    painter.drawQuad(_texture.get(), localBounds(), rgb, a);
}

}  // namespace eng::classic
