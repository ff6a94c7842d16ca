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

void ArrowObj::play() {
    // A second play() must not start a second chain of repeats.
    stop();
    // An unfinished move would otherwise carry on and swallow the jump.
    eng::Juggler::main().removeTweens(_img);
    _img->y = -20;
    eng::Juggler::main().tween(_img, 0.5).moveTo(0, 30);
    _repeatId = eng::Juggler::main().delayCall(*this, 1.0, [this] {
        _repeatId = 0;
        play();
    });
}

void ArrowObj::stop() {
    if (_repeatId) eng::Juggler::main().removeByID(_repeatId);
    _repeatId = 0;
}

}  // namespace lumo
