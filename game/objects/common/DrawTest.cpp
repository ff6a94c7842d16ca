/*
 * Lets the player paint, erase and place stickers on a bitmap held in device pixels. Touches
 * arrive in 480 x 800 design units, are converted with _scaleX and _scaleY, and become single
 * stamps for stickers or lines of stamps for the pen and eraser. makeBrush() prepares the stamp
 * from a sheet region whenever the tool, shape, colour or sticker changes. _held bounds what has
 * been painted, which keeps clear() and getCanvasPart() from working on the whole canvas. init()
 * must run before painting, as it sets the scale; it leaves existing strokes alone, so tools can
 * be changed over one picture.
 */
#include "game/objects/common/DrawTest.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include <pugixml.hpp>

#include "engine/classic/Bitmap.h"
#include "engine/classic/Sprite.h"
#include "engine/classic/Stage.h"
#include "engine/display/Quad.h"
#include "engine/display/Stage.h"
#include "engine/events/TouchEvent.h"
#include "engine/platform/App.h"
#include "game/Assets.h"

namespace lumo {

namespace {
// Builds sheet names with a four-digit index: "penObj" and 3 give "penObj0003".
std::string regionName(const char* base, int index) {
    char name[32];
    std::snprintf(name, sizeof name, "%s%04d", base, index);
    return name;
}
int sign(int v) {
    return (v > 0) - (v < 0);
}
}  // namespace

DrawTest::DrawTest() {
    name = "drawTest";
    visible = false;
    touchable = false;
    eng::App* app = eng::App::current();
    // Without a running app the design size stands in for the viewport, and no holder is created:
    // painting still works on the bitmap but is not shown.
    const eng::Rectangle vp = app ? app->stage().viewport() : eng::Rectangle{0, 0, 480, 800};
    const int w = std::max(1, static_cast<int>(vp.width));
    const int h = std::max(1, static_cast<int>(vp.height));
    // The eraser is a square of 20 x 20 device pixels; _EOffset moves its corner so that the touch
    // lies in the middle.
    _rect2 = {0, 0, 2.0f * ERASER_RADIUS, 2.0f * ERASER_RADIUS};
    _EOffset = ERASER_RADIUS;
    _canvas = std::make_shared<eng::BitmapData>(w, h, true, 0);

    auto quad = std::make_unique<eng::Quad>(480, 800, 0xFFFFFF);
    quad->name = "hitzone";
    quad->alpha = 0;
    hitzone = addChild(std::move(quad));
    hitzone->addEventListener(eng::TouchEvent::TOUCH, [this](eng::Event& e) { onTouch(e); });

    if (app) {
        auto holder = std::make_unique<eng::classic::Bitmap>(_canvas, true);
        holder->name = "canvasHolder";
        holder->setPosition(vp.x, vp.y);
        holder->visible = false;
        holder->mouseEnabled = false;
        // Below the popups and the toast, which the layer's later children are.
        canvasHolder = static_cast<eng::classic::Bitmap*>(
            app->classicStage().root().addChildAt(std::move(holder), 0));
        // The classic layer owns the holder and may destroy it first. The token shows whether the
        // raw pointer can still be used, so it is checked before each later access.
        _holderLife = canvasHolder->lifeToken();
    }

    // A missing sheet counts as 0 x 0, so no region fits; makeBrush() then reports the region as
    // missing and leaves the brush empty.
    _imageBitmap = Assets::getBitmap("StickerSheetImage");
    if (auto xml = Assets::getXml("StickerSheetXml"))
        _imageDic = parseSheet(*xml, _imageBitmap ? _imageBitmap->width() : 0,
                               _imageBitmap ? _imageBitmap->height() : 0);
}

std::map<std::string, eng::Rectangle> DrawTest::parseSheet(const pugi::xml_document& xml,
                                                           int sheetWidth, int sheetHeight) {
    std::map<std::string, eng::Rectangle> regions;
    // A missing number attribute reads as 0, so a region without a width is dropped. If a name
    // occurs twice, the later fitting region wins.
    for (const auto& sub : xml.document_element().children("SubTexture")) {
        const eng::Rectangle r{sub.attribute("x").as_float(), sub.attribute("y").as_float(),
                               sub.attribute("width").as_float(),
                               sub.attribute("height").as_float()};
        // A brush is cut to the region's size: a region must fit the sheet, or a stamp would
        // read outside it or ask for a huge bitmap. Written this way round, NaN fails too.
        const bool fits = r.x >= 0 && r.y >= 0 && r.width >= 1 && r.height >= 1 &&
                          r.x + r.width <= static_cast<float>(sheetWidth) &&
                          r.y + r.height <= static_cast<float>(sheetHeight);
        if (fits) regions[sub.attribute("name").as_string()] = r;
    }
    return regions;
}

DrawTest::~DrawTest() {
    if (canvasHolder && !_holderLife.expired())
        if (auto* parent = canvasHolder->parent()) (void)parent->removeChild(canvasHolder);
}

void DrawTest::init(int mode) {
    visible = true;
    _type = mode;
    eng::App* app = eng::App::current();
    const eng::Rectangle vp = app ? app->stage().viewport() : eng::Rectangle{0, 0, 480, 800};
    // Design units per device pixel: a viewport 960 wide gives 0.5. Must be set before
    // makeBrush(), which sizes the brush with it.
    _scaleX = 480.0f / vp.width;
    _scaleY = 800.0f / vp.height;
    _matrix = eng::Matrix::scaling(_scaleX, _scaleY);
    _matrix2 = eng::Matrix::scaling(1 / _scaleX, 1 / _scaleY);
    if (mode != ERASER) makeBrush();
    showCanvas();
}

void DrawTest::setColor(uint32_t color) {
    // Cuts the colour to 24 bits, because makeBrush() ORs it with each pixel's own alpha and extra
    // high bits would change that alpha.
    _color = color & 0xFFFFFF;
    makeBrush();
}

void DrawTest::setBrush(int index) {
    _pen = index;
    makeBrush();
}

void DrawTest::setSticker(int index) {
    _sticker = index;
    makeBrush();
}

// Empties the old brush first, so that after a missing region stamp() paints nothing instead of
// the previous shape.
void DrawTest::makeBrush() {
    _shapeData = eng::BitmapData();
    _rect = {};
    _paintRect = {};
    const std::string region =
        _type == STICKER ? regionName("stickerObj", _sticker) : regionName("penObj", _pen);
    auto it = _imageDic.find(region);
    if (!_imageBitmap || it == _imageDic.end()) {
        Assets::reportMissing("sticker sheet region \"" + region + "\"");
        return;
    }
    const eng::Rectangle r = it->second;
    eng::BitmapData shape(static_cast<int>(r.width), static_cast<int>(r.height), true, 0);
    shape.copyPixels(*_imageBitmap, r, {0, 0});
    // From design size to device pixels: a region 100 wide at scale 0.5 gives a brush 200 wide.
    // The size is rounded down but kept at 1 or more, so the bitmap is never empty.
    const float w = r.width / _scaleX, h = r.height / _scaleY;
    eng::BitmapData brush(std::max(1, static_cast<int>(std::floor(w))),
                          std::max(1, static_cast<int>(std::floor(h))), true, 0);
    brush.drawScaled(shape, {0, 0, w, h}, true);
    // Only the pen is recoloured; stickers keep the colours of the sheet. With red chosen,
    // 0x80123456 becomes 0x80FF0000, so soft edges stay soft.
    if (_type == PEN) {
        // The pen shape is an alpha mask filled with the chosen colour.
        for (uint32_t& p : brush.pixels())
            if (p != 0) p = (p & 0xFF000000u) | _color;
    }
    brush.touch();
    _shapeData = std::move(brush);
    _rect = {0, 0, static_cast<float>(_shapeData.width()), static_cast<float>(_shapeData.height())};
    // A stamp copies only the part of the brush that paints: the shapes sit in roomy regions.
    int x0 = _shapeData.width(), y0 = _shapeData.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < _shapeData.height(); ++y)
        for (int x = 0; x < _shapeData.width(); ++x)
            if (_shapeData.getPixel32(x, y) >> 24) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    // x1 is still -1 when no pixel has any alpha, and the empty rectangle makes stamp() skip the
    // brush. Both ends are inclusive, hence the + 1: columns 5 to 14 give a width of 10.
    _paintRect =
        x1 < 0 ? eng::Rectangle{}
               : eng::Rectangle{static_cast<float>(x0), static_cast<float>(y0),
                                static_cast<float>(x1 - x0 + 1), static_cast<float>(y1 - y0 + 1)};
}

void DrawTest::stamp(int x, int y) {
    // Clears x - 10 to x + 9 and likewise in y. _held is not reduced, so it may cover erased
    // pixels but never misses painted ones.
    if (_type == ERASER) {
        _canvas->fillRect({static_cast<float>(x - _EOffset), static_cast<float>(y - _EOffset),
                           _rect2.width, _rect2.height},
                          0);
        return;
    }
    if (_paintRect.isEmpty()) return;
    // Centres the whole brush on the point, then moves on to its painting part: for x 100, a brush
    // 40 wide and a part starting at 5, the copy starts at 100 - 20 + 5 = 85.
    const eng::Point at{static_cast<float>(x - _shapeData.width() / 2) + _paintRect.x,
                        static_cast<float>(y - _shapeData.height() / 2) + _paintRect.y};
    _canvas->copyPixels(_shapeData, _paintRect, at, true);
    const eng::Rectangle whole{0, 0, static_cast<float>(_canvas->width()),
                               static_cast<float>(_canvas->height())};
    // Clipped to the canvas, since a stamp near the border may reach past it and clear() and
    // getCanvasPart() take this rectangle as canvas pixels.
    _held = _held.united(
        eng::Rectangle{at.x, at.y, _paintRect.width, _paintRect.height}.intersection(whole));
}

// Walks from the previous point to the current one in steps of at most one pixel per axis, so fast
// strokes have no gaps. The longer axis advances on each pass after the first, the shorter one
// whenever its sum exceeds n. From (0, 0) to (4, 2) the stamps fall on (0,0), (0,0), (1,0), (2,1),
// (3,1) and (4,2).
void DrawTest::stroke(int px, int py, int x, int y) {
    const int dx = x - px, dy = y - py;
    const int sx = sign(dx), sy = sign(dy);
    const int adx = std::abs(dx), ady = std::abs(dy);
    const int n = std::max(adx, ady);
    int ex = 0, ey = 0;
    // The first pass never moves, so n + 2 passes are needed for the last stamp to land on the end
    // point. Without movement n is 0 and the same point is stamped twice.
    for (int i = 0; i < n + 2; ++i) {
        stamp(px, py);
        ex += adx;
        ey += ady;
        if (ex > n) {
            ex -= n;
            px += sx;
        }
        if (ey > n) {
            ey -= n;
            py += sy;
        }
    }
}

void DrawTest::onTouch(eng::Event& e) {
    const eng::Touch& touch = static_cast<eng::TouchEvent&>(e).touch();
    if (touch.phase == eng::TouchPhase::Ended || touch.phase == eng::TouchPhase::Cancelled) return;
    // A sticker is placed once per touch; reacting to moves as well would smear copies along the
    // finger's path.
    if (_type == STICKER && touch.phase != eng::TouchPhase::Began) return;
    const eng::Point now = touch.getLocation(this);
    // A new touch has no path yet, so it starts and ends at the same point and leaves a dot.
    const eng::Point before =
        touch.phase == eng::TouchPhase::Began ? now : touch.getPreviousLocation(this);
    const int x = static_cast<int>(now.x / _scaleX), y = static_cast<int>(now.y / _scaleY);
    const int px = static_cast<int>(before.x / _scaleX), py = static_cast<int>(before.y / _scaleY);
    if (_type == STICKER)
        stamp(px, py);
    else
        stroke(px, py, x, y);
}

// Scales the device pixels back to design size: a canvas of 960 x 1600 at 0.5 fills exactly 480 x
// 800.
eng::BitmapData DrawTest::getCanvas() const {
    eng::BitmapData out(480, 800, true, 0);
    out.drawScaled(*_canvas, {0, 0, _canvas->width() * _scaleX, _canvas->height() * _scaleY}, true);
    return out;
}

DrawTest::Part DrawTest::getCanvasPart() const {
    if (_held.isEmpty()) return {};
    // A design pixel d samples the canvas at (d + 0.5) / scale - 0.5 and the texel after: it can
    // only differ from transparent when that lies within one texel before the held pixels.
    // One pixel more each way for rounding, one for the transparent ring.
    auto span = [](float from, float to, float scale, int size) {
        const int lo = static_cast<int>(std::floor((from - 0.5f) * scale - 0.5f)) - 2;
        const int hi = static_cast<int>(std::ceil((to + 0.5f) * scale - 0.5f)) + 2;
        return std::pair{std::clamp(lo, 0, size), std::clamp(hi, 0, size)};
    };
    const auto [x0, x1] = span(_held.x, _held.right(), _scaleX, 480);
    const auto [y0, y1] = span(_held.y, _held.bottom(), _scaleY, 800);
    if (x1 <= x0 || y1 <= y0) return {};
    Part part{eng::BitmapData(x1 - x0, y1 - y0, true, 0), x0, y0};
    // The whole canvas's placement shifted by whole pixels: every sample falls where it does in
    // getCanvas().
    part.pixels.drawScaled(*_canvas,
                           {static_cast<float>(-x0), static_cast<float>(-y0),
                            _canvas->width() * _scaleX, _canvas->height() * _scaleY},
                           true);
    return part;
}

bool DrawTest::canvasShown() const {
    return canvasHolder && !_holderLife.expired() && canvasHolder->visible;
}

// Touches come through this sprite while the picture sits on the classic layer, so both are
// switched together here and in hideCanvas().
void DrawTest::showCanvas() {
    touchable = true;
    if (canvasHolder && !_holderLife.expired()) canvasHolder->visible = true;
}

void DrawTest::hideCanvas() {
    touchable = false;
    if (canvasHolder && !_holderLife.expired()) canvasHolder->visible = false;
}

void DrawTest::clear() {
    // Only the held pixels can be other than transparent; the shown copy sends those again.
    if (!_held.isEmpty()) _canvas->fillRect(_held, 0);
    // Reset only after the fill, which still needs the old rectangle.
    _held = {};
}

// The bitmap and its holder stay for the next init(), but the strokes are wiped, so a caller that
// wants the picture must fetch it before this.
void DrawTest::destory() {
    visible = false;
    hideCanvas();
    clear();
}

}  // namespace lumo
