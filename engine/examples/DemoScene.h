#pragma once

#include <memory>
#include <optional>

#include "engine/core/Lifetime.h"
#include "engine/core/Point.h"
#include "engine/platform/AppDelegate.h"

namespace eng {

class Sprite;
class Image;
class Texture;
class RenderTexture;

// Tour of the engine: a draggable sprite, one tween per ease, a frame animation, a particle
// emitter, Korean and English text and a render texture with an erase brush. Textures are drawn
// in code, so it needs no packed assets.
class DemoScene : public AppDelegate, public Lifetime {
  public:
    DemoScene();
    ~DemoScene() override;

    void start(App& app) override;

    // Layout in design units, shared with the scripted checks.
    static constexpr float kCanvasX = 20, kCanvasY = 590, kCanvasWidth = 440, kCanvasHeight = 190;
    static constexpr uint32_t kBackground = 0x1E2433;
    static constexpr uint32_t kCanvasColor = 0xF2B84B;

  private:
    void buildTitle(Sprite& root);
    void buildEaseLanes(Sprite& root);
    void buildDraggable(Sprite& root);
    void buildAnimation(Sprite& root);
    void buildParticles(Sprite& root);
    void buildCanvas(Sprite& root);
    void runLane(Image& dot, int lane, bool forward);
    void erase(Point canvasPoint);

    std::shared_ptr<Texture> _dotTexture;
    std::shared_ptr<RenderTexture> _canvas;
    std::unique_ptr<Image> _brush;
    std::optional<Point> _lastErase;
};

}  // namespace eng
