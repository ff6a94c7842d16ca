/*
 * Display object that draws the fills recorded in its public graphics member and takes its bounds
 * from them.
 */
#pragma once

#include "engine/classic/DisplayObject.h"
#include "engine/classic/Graphics.h"

namespace eng::classic {

class Shape : public DisplayObject {
  public:
    Graphics graphics;

    Rectangle localBounds() const override { return graphics.bounds(); }

  protected:
    void draw(Painter& painter, const ColorTransform& transform) override;
};

}  // namespace eng::classic
