/*
 * Watches one item for a station and makes it pulse when the player stops touching the screen.
 * watch() puts a frame listener on the owner, and on each frame onFrame() compares the stage's
 * touch count with the last one seen: a change restarts the wait, otherwise idle time adds up
 * until glow() takes over. The destructor, watch() and taken() all go through stop(), which writes
 * to a glowing item, so the item must stay alive until then.
 */
#include "game/objects/IdleCue.h"

#include <cmath>
#include <numbers>

#include "engine/display/DisplayObject.h"
#include "engine/display/Stage.h"
#include "engine/events/Event.h"
#include "engine/runner/Trace.h"
#include "engine/services/Haptic.h"

namespace lumo {

IdleCue::IdleCue(eng::DisplayObject& owner) : _owner(owner) {}

IdleCue::~IdleCue() {
    stop();
}

void IdleCue::watch(eng::DisplayObject* item) {
    stop();
    if (!item) return;
    _item = item;
    _idle = 0;
    _touchEvents = _owner.stage() ? _owner.stage()->touchEventCount() : 0;
    _frameListener =
        _owner.addEventListener(eng::Event::ENTER_FRAME, [this](eng::Event& e) { onFrame(e); });
}

void IdleCue::taken() {
    if (!_item) return;
    eng::Haptic::shared().pulse("tap", 0.02);
    stop();
}

void IdleCue::stop() {
    // Must come before _item is cleared, since endGlow() still writes through it.
    endGlow();
    if (_frameListener) _owner.removeEventListener(eng::Event::ENTER_FRAME, _frameListener);
    _frameListener = 0;
    _item = nullptr;
}

void IdleCue::onFrame(eng::Event& event) {
    const double passed = static_cast<eng::EnterFrameEvent&>(event).passedTime();
    const eng::Stage* stage = _owner.stage();
    const uint64_t touches = stage ? stage->touchEventCount() : _touchEvents;
    if (touches != _touchEvents) {
        // A hand on the screen: the player is busy, not lost.
        _touchEvents = touches;
        _idle = 0;
        endGlow();
        return;
    }
    _idle += passed;
    if (_idle < IDLE_SECONDS) return;
    if (!_glowing) {
        _glowing = true;
        _glowTime = 0;
        // Remembers whether the item had its own filter, so endGlow() can put its brightness back
        // or drop the filter that glow() made.
        _hadFilter = _item->filter != nullptr;
        _brightnessBefore = _hadFilter ? _item->filter->brightness : 0;
        eng::Trace::emit("idleCue", {{"item", _item->name.str()}, {"on", true}});
    }
    _glowTime += passed;
    const double phase = 2 * std::numbers::pi * _glowTime / GLOW_PERIOD;
    // The raised cosine starts at no change, so the glow doesn't jump: 0.6 s in, the phase is pi
    // and the full 0.28 is added; at 1.2 s it adds 0 again.
    glow(GLOW_BRIGHTNESS * static_cast<float>(0.5 - 0.5 * std::cos(phase)));
}

void IdleCue::glow(float brightness) {
    if (!_item->filter) _item->filter = std::make_unique<eng::BrightnessFilter>(0);
    _item->filter->brightness = _brightnessBefore + brightness;
}

void IdleCue::endGlow() {
    if (!_glowing) return;
    _glowing = false;
    if (_hadFilter)
        _item->filter->brightness = _brightnessBefore;
    else
        _item->filter.reset();
    eng::Trace::emit("idleCue", {{"item", _item->name.str()}, {"on", false}});
}

}  // namespace lumo
