#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/classic/DisplayObject.h"
#include "engine/text/TextAlign.h"
#include "engine/textures/BitmapData.h"

namespace eng {
class Texture;
}

namespace eng::classic {

// Text in a font registered by name (FontRegistry), laid out in a box `width` wide; the text
// image is made again only when something it depends on changed.
class TextField : public DisplayObject {
  public:
    TextField(float width = 100, float height = 0);
    ~TextField() override;

    std::string text;
    std::string font;
    int size = 12;
    bool bold = false;
    uint32_t color = 0x000000;
    HAlign align = HAlign::Left;
    // Off: one line, '\n' and wrapping ignored.
    bool multiline = false;
    float fieldWidth;
    // 0: as tall as the text.
    float fieldHeight;

    // Size of the laid-out text in pixels (the width of its widest line).
    float textWidth();
    float textHeight();

    Rectangle localBounds() const override;

  protected:
    void draw(Painter& painter, const ColorTransform& transform) override;

  private:
    // Lays the text out again if anything it depends on changed.
    void layout() const;
    mutable BitmapData _image;
    mutable int _textWidth = 0;
    mutable std::shared_ptr<Texture> _texture;
    mutable std::string _laidOutKey;
};

}  // namespace eng::classic
