#pragma once

#include <memory>
#include <string>

#include "engine/animation/Ease.h"
#include "engine/classic/ColorTransform.h"
#include "engine/core/Matrix.h"
#include "engine/core/Point.h"
#include "engine/core/Rectangle.h"
#include "engine/events/EventDispatcher.h"

namespace eng {
class Painter;
template <class Node, class Container>
class ChildList;
}  // namespace eng

namespace eng::classic {

class Sprite;
class ColorTransformTween;

// Node of the classic layer: window pixels, no rotation. Events ("mouseDown", "mouseMove",
// "mouseUp", "click", "rollOver", "rollOut") bubble from the target to its parents.
class DisplayObject : public EventDispatcher {
  public:
    DisplayObject();
    ~DisplayObject() override;

    float x = 0;
    float y = 0;
    float scaleX = 1;
    float scaleY = 1;
    float alpha = 1;
    bool visible = true;
    // A disabled object takes no input, nor do its children; input passes to what lies below.
    bool mouseEnabled = true;
    std::string name;
    ColorTransform colorTransform;

    void setPosition(float px, float py) {
        x = px;
        y = py;
    }
    void setScale(float s) { scaleX = scaleY = s; }

    Sprite* parent() const { return _parent; }
    // Own space to the parent's space.
    Matrix transformationMatrix() const;
    // Own space to the layer's (window pixel) space.
    Matrix globalMatrix() const;
    Point globalToLocal(Point global) const;
    Point localToGlobal(Point local) const;

    // Bounds in own space, and in the parent's space.
    virtual Rectangle localBounds() const = 0;
    Rectangle bounds() const;
    float width() const { return bounds().width; }
    float height() const { return bounds().height; }

    // Topmost visible, mouse-enabled object at `local` (own coordinates), or nullptr.
    virtual DisplayObject* hitTest(Point local);

    // Tweens colorTransform to `to` on Juggler::main(); a newer call replaces a running one.
    ColorTransformTween& tweenColorTransform(const ColorTransform& to, double time,
                                             Ease ease = Ease::EaseOut);

    // Draws this object and its children with the painter's current state as the parent's.
    void render(Painter& painter, const ColorTransform& parentTransform = {});

    [[nodiscard]] std::unique_ptr<DisplayObject> removeFromParent();

  protected:
    // Draws own content in own space; `transform` is the combined colour transform.
    virtual void draw(Painter& painter, const ColorTransform& transform) = 0;
    // Sets the painter state's brightness from the offsets; returns the tint and alpha for
    // drawQuad.
    static void applyColor(Painter& painter, const ColorTransform& transform, uint32_t& rgb,
                           float& alpha);
    EventDispatcher* bubbleParent() const override;
    void listenersChanged(EventType type, bool listening) override;

  private:
    friend class Sprite;
    friend class eng::ChildList<DisplayObject, Sprite>;
    Sprite* _parent = nullptr;
    std::unique_ptr<ColorTransformTween> _colorTween;
};

}  // namespace eng::classic
