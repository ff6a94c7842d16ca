#pragma once

#include <memory>

#include "engine/display/Quad.h"

namespace eng {

class Texture;

// A texture drawn at its frame size, tinted by `color`.
class Image : public Quad {
  public:
    explicit Image(std::shared_ptr<Texture> texture);

    const std::shared_ptr<Texture>& texture() const { return _texture; }
    // Keeps the current size; call readjustSize() to take the new texture's.
    void setTexture(std::shared_ptr<Texture> texture);
    void readjustSize();

    void render(Painter& painter) override;

  protected:
    std::shared_ptr<Texture> _texture;
};

}  // namespace eng
