#include "game/util/ZemUtil.h"

#include "engine/display/Stage.h"
#include "engine/render/Painter.h"

namespace lumo {

eng::BitmapData ZemUtil::SceneCapture(eng::Stage& stage, int x, int y, int width, int height) {
    eng::BitmapData out(width, height, false, 0xFF000000);
    eng::Painter* painter = eng::Painter::current();
    if (!painter) return out;
    const int w = static_cast<int>(stage.stageWidth());
    const int h = static_cast<int>(stage.stageHeight());
    eng::BitmapData full = painter->drawToBitmap(stage, w, h, 0xFF000000);
    out.copyPixels(full,
                   {static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                    static_cast<float>(height)},
                   {0, 0});
    // Opaque: a transparent pixel of the scene would otherwise punch a hole into a saved picture.
    for (auto& p : out.pixels()) p |= 0xFF000000u;
    out.touch();
    return out;
}

}  // namespace lumo
