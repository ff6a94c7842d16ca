#pragma once

#include <optional>

#include "engine/core/Matrix.h"
#include "engine/display/BlendMode.h"
#include "engine/textures/Texture.h"

namespace eng {

class DisplayObject;

// A texture that display objects are drawn into (a canvas, a brush with the erase mode). Its
// contents live on the GPU: drawing needs a current Painter and is skipped without one.
class RenderTexture : public Texture {
  public:
    RenderTexture(int width, int height, float scale = 1);

    // Fills with `argb` (straight alpha); transparent by default.
    void clear(uint32_t argb = 0);
    // Draws `object` with `matrix` instead of its own transform when given; `blendMode` Auto keeps
    // the object's own mode.
    void draw(DisplayObject& object, const std::optional<Matrix>& matrix = std::nullopt,
              float alpha = 1, BlendMode blendMode = BlendMode::Auto);
    // The contents as straight-alpha ARGB (empty without a GPU).
    BitmapData toBitmapData() const;
    // The part of it, in pixels, that may hold anything not transparent since the last clear: a
    // transparent clear empties it, any other makes it whole, drawing adds what it covers.
    Rectangle contentBounds() const { return _base->content(); }
};

}  // namespace eng
