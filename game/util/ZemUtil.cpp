#include "game/util/ZemUtil.h"

#include "engine/display/Stage.h"
#include "engine/render/Painter.h"

namespace lumo {

eng::BitmapData ZemUtil::SceneCapture(eng::Stage& stage, int x, int y, int width, int height) {
    eng::Painter* painter = eng::Painter::current();
    if (!painter) return eng::BitmapData(width, height, false, 0xFF000000);
    const int w = static_cast<int>(stage.stageWidth());
    const int h = static_cast<int>(stage.stageHeight());
    // Opaque: a transparent pixel of the scene would otherwise punch a hole into a saved picture.
    eng::BitmapData full = painter->drawToBitmap(stage, w, h, 0xFF000000, true);
    // The whole stage, every caller's case, is the picture itself.
    if (x == 0 && y == 0 && width == full.width() && height == full.height()) return full;
    eng::BitmapData out(width, height, false, 0xFF000000);
    out.copyPixels(full,
                   {static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                    static_cast<float>(height)},
                   {0, 0});
    return out;
}

}  // namespace lumo
