#pragma once

#include <memory>
#include <vector>

#include "engine/core/Rectangle.h"
#include "engine/display/Sprite.h"

namespace lumo {

// A strip of items the finger drags along one direction, gliding on after a swipe, bouncing off
// its ends and easing back when pulled past them.
class ScrollSprite : public eng::Sprite {
  public:
    static constexpr int ROW = 0;

    ScrollSprite();
    ~ScrollSprite() override;

    // Takes the items (from wherever they are now) into the strip, one every `spacing` units from
    // x 0; the items of an earlier call are set aside, still owned, for a later call.
    void initData(const std::vector<eng::DisplayObject*>& items, eng::Rectangle window,
                  int direction, float spacing, bool clip);
    void init();
    void destroy();
    void update();

    float dragMin() const { return _dragMin; }
    float dragMax() const { return _dragMax; }
    float dragSpeed() const { return _dragSpeed; }
    eng::Sprite& inner() const { return *_sp; }

  private:
    void onTouch(eng::Event& event);
    void onFrame();

    eng::Sprite* _sp;
    std::vector<eng::DisplayObject*> _data;
    std::vector<std::unique_ptr<eng::DisplayObject>> _spare;
    eng::Rectangle _rect;
    float _dragMin = 0;
    float _dragMax = 0;
    float _dragSpeed = 0;
    float _dragBack = 0;
    bool _drag = false;
    uint64_t _touchListener = 0;
    uint64_t _frameListener = 0;
};

}  // namespace lumo
