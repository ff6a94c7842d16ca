#pragma once

#include <memory>
#include <vector>

#include "engine/display/Sprite.h"

namespace eng {
class Image;
class Texture;
}  // namespace eng

namespace lumo {

// The chef's speech bubble: slides up from below the screen with a guide message, slides back
// down when hidden. It never takes touches.
class GuideObj : public eng::Sprite {
  public:
    // How far below its place the bubble waits.
    static constexpr float DROP = 300;

    GuideObj();

    void show(int n);
    void hide();

    int messageFrame() const { return _messageFrame; }

  private:
    eng::Sprite* _box = nullptr;
    eng::Image* _txt = nullptr;
    std::vector<std::shared_ptr<eng::Texture>> _messages;
    int _messageFrame = 0;
};

}  // namespace lumo
