#pragma once

#include "engine/platform/AppDelegate.h"

namespace eng {

// Tour of the engine: a draggable sprite, one tween per ease, a frame animation, a particle
// emitter, Korean and English text and a render texture with an erase brush. Textures are drawn
// in code, so it needs no packed assets.
class DemoScene : public AppDelegate {
public:
    void start(App& app) override;
};

}  // namespace eng
