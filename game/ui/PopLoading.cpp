/*
 * Cycles the loading pictures over an invisible cover for as long as the popup is visible. The
 * constructor collects the frames and builds everything; init() restarts the animation and shows
 * it, and destroy() merely hides it, so one object can be shown again and again.
 */
#include "game/ui/PopLoading.h"

#include <cstdio>

#include "engine/classic/Bitmap.h"
#include "engine/classic/Shape.h"
#include "engine/events/Event.h"
#include "engine/runner/Trace.h"
#include "game/AssetEmbeds_1x.h"
#include "game/Assets.h"

namespace lumo {

namespace cl = eng::classic;

PopLoading::PopLoading(int screenWidth, int screenHeight) {
    name = "popLoading";
    const float w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
    auto cover = std::make_unique<cl::Shape>();
    cover->graphics.beginFill(0x000000, 0);
    // Cover and spinner are centred on the origin, so the popup has to stand at the middle of the
    // screen for the cover to reach all four edges.
    cover->graphics.drawRect(-w / 2, -h / 2, w, h);
    cover->graphics.endFill();
    addChild(std::move(cover));

    char frameName[32];
    // Counts up until a number is missing, so a gap ends the list: with 0000, 0001 and 0003 only
    // two frames are used.
    for (int i = 0;; ++i) {
        std::snprintf(frameName, sizeof frameName, "LoadingImg%04d", i);
        if (!AssetEmbeds_1x::find(frameName)) break;
        auto frame = Assets::getBitmap(frameName);
        if (!frame) break;
        _frames.push_back(frame);
    }
    if (_frames.empty())
        if (auto still = Assets::getBitmap("LoadingImg")) _frames.push_back(still);

    const float scale = w / 480.f;
    auto spinner = std::make_unique<cl::Bitmap>(_frames.empty() ? nullptr : _frames[0], true);
    spinner->name = "LoadingImg";
    spinner->setScale(scale);
    if (!_frames.empty()) {
        spinner->x = -_frames[0]->width() * scale / 2;
        spinner->y = -_frames[0]->height() * scale / 2;
    }
    _spinner = addChild(std::move(spinner));

    addEventListener(eng::Event::ENTER_FRAME, [this](eng::Event& e) {
        if (!visible || _frames.size() < 2) return;
        _time += static_cast<eng::EnterFrameEvent&>(e).passedTime();
        // At 12 frames a second, 0.5 seconds gives 6, which wraps to frame 2 when there are four.
        size_t frame = static_cast<size_t>(_time * FPS) % _frames.size();
        if (_spinner->bitmapData != _frames[frame]) _spinner->bitmapData = _frames[frame];
    });
}

void PopLoading::init() {
    _time = 0;
    visible = true;
    eng::Trace::emit("popup", {{"popup", "loading"}, {"shown", true}});
}

void PopLoading::destroy() {
    if (visible) eng::Trace::emit("popup", {{"popup", "loading"}, {"shown", false}});
    visible = false;
}

}  // namespace lumo
