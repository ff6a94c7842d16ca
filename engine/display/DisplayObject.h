#pragma once

#include <memory>
#include <string>

#include "engine/core/Matrix.h"
#include "engine/core/Point.h"
#include "engine/core/Rectangle.h"
#include "engine/display/BlendMode.h"
#include "engine/display/BrightnessFilter.h"
#include "engine/display/ObjectName.h"
#include "engine/events/EventDispatcher.h"

namespace eng {

class Sprite;
class Stage;
class Painter;
template <class Node, class Container>
class ChildList;

class DisplayObject : public EventDispatcher {
  public:
    DisplayObject();
    ~DisplayObject() override;

    float x = 0;
    float y = 0;
    float pivotX = 0;
    float pivotY = 0;
    float scaleX = 1;
    float scaleY = 1;
    float rotation = 0;  // radians, clockwise on screen
    float alpha = 1;
    bool visible = true;
    // An untouchable object takes no touch, nor do its children. Alpha 0 still takes touches.
    bool touchable = true;
    ObjectName name{*this};
    BlendMode blendMode = BlendMode::Auto;
    std::unique_ptr<BrightnessFilter> filter;

    void setScale(float s) { scaleX = scaleY = s; }
    void setPosition(float px, float py) {
        x = px;
        y = py;
    }
    void alignPivotCenter();

    Sprite* parent() const { return _parent; }
    Stage* stage() const;
    DisplayObject* root() const;

    // Local space to the parent's space.
    Matrix transformationMatrix() const;
    // Local space to `targetSpace`'s space; nullptr means stage (global) space.
    Matrix getTransformationMatrix(const DisplayObject* targetSpace) const;
    // Axis-aligned bounds in `targetSpace` (nullptr = global; `this` = own space).
    virtual Rectangle getBounds(const DisplayObject* targetSpace) const = 0;
    // Width and height of the bounds in the parent's space; setting them changes the scale.
    float width() const;
    float height() const;
    void setWidth(float w);
    void setHeight(float h);

    Point localToGlobal(Point local) const;
    Point globalToLocal(Point global) const;

    // Deepest visible, touchable object at `local` (own coordinates), or nullptr.
    virtual DisplayObject* hitTest(Point local);

    // Removes this object from its parent and hands ownership to the caller.
    [[nodiscard]] std::unique_ptr<DisplayObject> removeFromParent();

    virtual void render(Painter& painter) = 0;

  protected:
    EventDispatcher* bubbleParent() const override;
    void listenersChanged(EventType type, bool listening) override;

  private:
    friend class Sprite;
    friend class Stage;
    friend class ChildList<DisplayObject, Sprite>;
    Sprite* _parent = nullptr;
    bool _isStage = false;  // the stage's own transform is never applied
};

}  // namespace eng
