#include "game/objects/common/EffectChange.h"

#include "engine/animation/Juggler.h"

namespace lumo {

EffectChange::EffectChange() : eng::Quad(480, 800, 0x000000) {
    name = "effectChange";
    visible = false;
}

EffectChange::~EffectChange() {
    eng::Juggler::main().removeByID(_hideCall);
}

void EffectChange::init() {
    auto& juggler = eng::Juggler::main();
    // A change right after another restarts the fade instead of being cut short by the first.
    juggler.removeByID(_hideCall);
    juggler.removeTweens(this);
    visible = true;
    alpha = 1;
    juggler.tween(this, FADE_SECONDS, eng::Ease::CircIn).fadeTo(0);
    _hideCall = juggler.delayCall(*this, FADE_SECONDS, [this] {
        _hideCall = 0;
        visible = false;
    });
}

void EffectChange::destroy() {
    eng::Juggler::main().removeByID(_hideCall);
    _hideCall = 0;
    visible = false;
}

}  // namespace lumo
