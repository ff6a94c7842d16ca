#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Matrix.h"
#include "engine/core/Rectangle.h"
#include "engine/display/Sprite.h"
#include "engine/textures/BitmapData.h"

namespace eng {
class Quad;
class Event;
namespace classic {
class Bitmap;
}
}  // namespace eng

namespace pugi {
class xml_document;
}  // namespace pugi

namespace lumo {

// The painting canvas of the ending screen. Strokes live in a bitmap of the screen's own pixels
// shown on the classic layer, so a stroke is a few block copies and no GPU texture is redrawn
// per touch; the touches come from an invisible quad of the GPU scene over the whole screen.
class DrawTest : public eng::Sprite {
  public:
    static constexpr int PEN = 1;
    static constexpr int STICKER = 2;
    static constexpr int ERASER = 3;
    // Half the side of the eraser square, in device pixels.
    static constexpr int ERASER_RADIUS = 10;

    DrawTest();
    ~DrawTest() override;

    void init(int mode);
    void setColor(uint32_t color = 0xFF0000);
    void setBrush(int index = 0);
    void setSticker(int index = 0);
    // The strokes at design size, 480 x 800, transparent where nothing is painted.
    eng::BitmapData getCanvas() const;
    // The part of getCanvas() that may hold strokes, and its place in it; no pixels when nothing
    // was painted since the last clear. A ring of transparent pixels around the strokes stays in,
    // so that a filtered draw of the part samples what a draw of the whole canvas would.
    struct Part {
        eng::BitmapData pixels;
        int x = 0, y = 0;
    };
    Part getCanvasPart() const;
    void showCanvas();
    void hideCanvas();
    void clear();
    void destory();

    int type() const { return _type; }
    const eng::BitmapData& canvasData() const { return *_canvas; }
    const eng::BitmapData& brush() const { return _shapeData; }
    bool canvasShown() const;

    // The regions of a sticker sheet description that lie whole inside a sheet of the given
    // size; the others (negative, empty, too large or not numbers) are left out.
    static std::map<std::string, eng::Rectangle> parseSheet(const pugi::xml_document& xml,
                                                            int sheetWidth, int sheetHeight);

    // One stamp of the current tool with its centre at a device pixel.
    void stamp(int x, int y);
    // The stamps of one touch sample, from the previous device pixel to the current one.
    void stroke(int px, int py, int x, int y);

  private:
    void makeBrush();
    void onTouch(eng::Event& e);

    std::shared_ptr<eng::BitmapData> _canvas;
    // The canvas pixels stamped since the last clear; transparent everywhere else.
    eng::Rectangle _held;
    eng::classic::Bitmap* canvasHolder = nullptr;  // owned by the classic layer
    std::weak_ptr<void> _holderLife;
    eng::Quad* hitzone = nullptr;
    eng::BitmapData _shapeData;
    eng::Rectangle _rect;
    eng::Rectangle _paintRect;  // the brush's painting pixels within _rect
    eng::Rectangle _rect2;
    int _EOffset = ERASER_RADIUS;
    std::shared_ptr<eng::BitmapData> _imageBitmap;
    std::map<std::string, eng::Rectangle> _imageDic;
    int _type = PEN;
    int _pen = 0;
    uint32_t _color = 0xFF0000;
    int _sticker = 0;
    float _scaleX = 1, _scaleY = 1;
    eng::Matrix _matrix;
    eng::Matrix _matrix2;
};

}  // namespace lumo
