/*
 * Draws a quad with a shared texture, or nothing while it has none.
 */
#include "engine/display/Image.h"

#include "engine/render/Painter.h"
#include "engine/textures/Texture.h"

namespace eng {

// The base is initialised before _texture, so the size is read before the pointer is moved away.
Image::Image(std::shared_ptr<Texture> texture)
    : Quad(texture ? texture->width() : 0, texture ? texture->height() : 0),
      _texture(std::move(texture)) {}

void Image::setTexture(std::shared_ptr<Texture> texture) {
    _texture = std::move(texture);
}

void Image::readjustSize() {
    if (_texture) setSize(_texture->width(), _texture->height());
}

void Image::render(Painter& painter) {
    if (_texture) painter.drawQuad(_texture.get(), {0, 0, _width, _height}, color);
}

}  // namespace eng
