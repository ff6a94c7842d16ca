#include "game/objects/ArrowObj.h"

#include "engine/animation/Juggler.h"
#include "engine/display/Image.h"
#include "game/Assets.h"

namespace lumo {

ArrowObj::ArrowObj() {
    name = "arrowObj";
    touchable = false;
    auto img = std::make_unique<eng::Image>(Assets::texture(Assets::getAtlas(), "arrow0000"));
    img->name = "arrow";
    img->alignPivotCenter();
    _img = addChild(std::move(img));
}

void ArrowObj::play(bool saw) {
    // A second play() must not start a second chain of repeats.
    stop();
    _saw = saw;
    auto& juggler = eng::Juggler::main();
    // An unfinished move would otherwise carry on and swallow the jump.
    juggler.removeTweens(_img);
    _img->y = -20;
    if (saw) {
        juggler.tween(_img, 0.25, eng::Ease::EaseInOut)
            .moveTo(0, -40)
            .onComplete([this] { eng::Juggler::main().tween(_img, 0.45).moveTo(0, 30); })
            .ownedBy(*this);
    } else {
        juggler.tween(_img, 0.5).moveTo(0, 30);
    }
    _repeatId = juggler.delayCall(*this, saw ? 1.3 : 1.0, [this] {
        _repeatId = 0;
        play(_saw);
    });
}

void ArrowObj::stop() {
    if (_repeatId) eng::Juggler::main().removeByID(_repeatId);
    _repeatId = 0;
}

}  // namespace lumo
