#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/display/DisplayObject.h"
#include "engine/text/TextAlign.h"
#include "engine/textures/BitmapData.h"

namespace eng {

class Texture;

// Text in a named font inside a width x height box, wrapped at the width and aligned in the box.
// The text is rasterized (white, then tinted by `color`) only when something about it changes.
class TextField : public DisplayObject {
  public:
    TextField(float width, float height, std::string text = "", std::string fontName = "Verdana",
              float fontSize = 12, uint32_t color = 0x000000, bool bold = false);
    ~TextField() override;

    const std::string& text() const { return _text; }
    void setText(const std::string& text);
    const std::string& fontName() const { return _fontName; }
    void setFontName(const std::string& name);
    float fontSize() const { return _fontSize; }
    void setFontSize(float size);
    bool bold() const { return _bold; }
    void setBold(bool bold);
    HAlign hAlign() const { return _hAlign; }
    void setHAlign(HAlign align);
    VAlign vAlign() const { return _vAlign; }
    void setVAlign(VAlign align);
    // Tints the glyphs; no re-rasterizing.
    uint32_t color = 0x000000;

    float fieldWidth() const { return _width; }
    float fieldHeight() const { return _height; }
    void setSize(float w, float h);

    // Where the glyphs sit, in own space (empty for empty text).
    Rectangle textBounds();
    // How many times the text was rasterized (it must not be every frame).
    int rasterizations() const { return _rasterizations; }

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    void render(Painter& painter) override;

  private:
    void invalidate();
    void rasterize();
    std::string _text, _fontName;
    float _fontSize;
    bool _bold;
    HAlign _hAlign = HAlign::Center;
    VAlign _vAlign = VAlign::Center;
    float _width, _height;
    bool _dirty = true;
    BitmapData _image;
    std::shared_ptr<Texture> _texture;
    int _rasterizations = 0;
};

}  // namespace eng
