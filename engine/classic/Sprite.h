/*
 * Declares a display object that holds others and so forms the inner nodes of the display tree.
 * Children come in and go out as unique_ptr, which makes ownership explicit, while the lookups
 * hand out plain pointers that own nothing.
 */
#pragma once

#include <memory>
#include <vector>

#include "engine/classic/DisplayObject.h"
#include "engine/scene/ChildList.h"

namespace eng::classic {

// Container: owns its children and draws them in order (last on top).
class Sprite : public DisplayObject {
  public:
    Sprite();
    ~Sprite() override;

    template <class T>
    T* addChild(std::unique_ptr<T> child) {
        // Taken before the move, which empties child; it keeps the type T, so the caller needs no
        // cast.
        T* raw = child.get();
        addChildAt(std::move(child), numChildren());
        return raw;
    }
    DisplayObject* addChildAt(std::unique_ptr<DisplayObject> child, int index);
    [[nodiscard]] std::unique_ptr<DisplayObject> removeChild(DisplayObject* child);
    void removeChildren();
    DisplayObject* getChildAt(int index) const;
    DisplayObject* getChildByName(const std::string& name) const;
    int getChildIndex(const DisplayObject* child) const;
    int numChildren() const { return _children.size(); }
    // Refers to the live list, not a copy, so do not add or remove children while iterating over
    // it.
    const std::vector<std::unique_ptr<DisplayObject>>& children() const {
        return _children.items();
    }

    Rectangle localBounds() const override;
    DisplayObject* hitTest(Point local) override;

  protected:
    void draw(Painter& painter, const ColorTransform& transform) override;

  private:
    ChildList<DisplayObject, Sprite> _children{*this};
};

}  // namespace eng::classic
