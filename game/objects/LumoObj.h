#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/display/Sprite.h"

namespace eng {
class Image;
class MovieClip;
class Texture;
}  // namespace eng

namespace lumo {

// The chef behind the table: dressed per dish, bobbing gently, blinking, and changing her face
// when a scene is cleared.
class LumoObj : public eng::Sprite {
  public:
    LumoObj();
    ~LumoObj() override;

    void init(int kind);
    // "d" blinking eyes on the normal face, "g0" / "g1" the two celebration faces; anything else
    // only hides the eyes.
    void setEyes(const std::string& e);

    int type() const { return _type; }
    float baseHeight() const { return _baseHeight; }
    int faceFrame() const { return _faceFrame; }
    bool eyesBlinking() const;

  private:
    void bob();

    eng::Image* _body = nullptr;
    eng::Image* _face = nullptr;
    eng::MovieClip* _eyes = nullptr;
    eng::Image* _hair = nullptr;
    std::vector<std::shared_ptr<eng::Texture>> _bodyFrames, _faceFrames, _hairFrames;
    int _type = 0;
    int _faceFrame = 0;
    float _baseHeight = 0;
    bool _started = false;
    int _bobState = 0;
};

}  // namespace lumo
