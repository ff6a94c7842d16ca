#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/display/DisplayObject.h"
#include "engine/scene/ChildList.h"

namespace eng {

// Container: owns its children, draws them in order (last on top).
class Sprite : public DisplayObject {
  public:
    Sprite();
    ~Sprite() override;

    // Returns the added child for convenience (non-owning).
    template <class T>
    T* addChild(std::unique_ptr<T> child) {
        T* raw = child.get();
        addChildAt(std::move(child), numChildren());
        return raw;
    }
    DisplayObject* addChildAt(std::unique_ptr<DisplayObject> child, int index);
    [[nodiscard]] std::unique_ptr<DisplayObject> removeChild(DisplayObject* child);
    [[nodiscard]] std::unique_ptr<DisplayObject> removeChildAt(int index);
    void removeChildren();  // destroys them
    void setChildIndex(DisplayObject* child, int index);
    int getChildIndex(const DisplayObject* child) const;
    DisplayObject* getChildAt(int index) const;
    // First direct child with this name.
    DisplayObject* getChildByName(const std::string& name) const;
    // First object with this name anywhere below, depth first.
    DisplayObject* findByName(const std::string& name) const;
    int numChildren() const { return _children.size(); }
    bool contains(const DisplayObject* obj) const;

    // Clip rectangle in own space: clips drawing and hit tests of the children.
    std::optional<Rectangle> clipRect;

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    DisplayObject* hitTest(Point local) override;
    void render(Painter& painter) override;

    // Children are kept alive while a handler runs; removal is safe at any time.
    const std::vector<std::unique_ptr<DisplayObject>>& children() const {
        return _children.items();
    }

  private:
    ChildList<DisplayObject, Sprite> _children{*this};
};

}  // namespace eng
