#pragma once

#include <memory>

#include "engine/display/Sprite.h"

namespace eng {

class Image;
class Texture;

// Shows `down` while a finger pressed on it stays over it; a finger lifted over it sends
// Event::TRIGGERED (bubbling). Without a down texture the picture shrinks by scaleWhenDown.
class Button : public Sprite {
  public:
    explicit Button(std::shared_ptr<Texture> up, std::shared_ptr<Texture> down = nullptr);

    bool enabled = true;
    float scaleWhenDown = 0.9f;
    bool isDown() const { return _down; }
    void setUpTexture(std::shared_ptr<Texture> up);
    void setDownTexture(std::shared_ptr<Texture> down);

  private:
    void setDown(bool down);
    std::shared_ptr<Texture> _up, _downTexture;
    Image* _body;
    bool _down = false;
};

}  // namespace eng
