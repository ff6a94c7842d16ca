/*
 * Holds what the bowls share: building their pictures, resetting them for a new dish and bringing
 * them in with a fade or a flash. Pictures registered through addContent are hidden by init and
 * shown again as a derived class's fill needs them; children not registered keep their state.
 * destroy only hides the bowl, so init has to run before each use.
 */
#include "game/objects/MixBowl.h"

#include "engine/animation/Juggler.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "game/Assets.h"

namespace lumo {

MixBowl::MixBowl() {
    touchable = false;
    visible = false;
}

MixBowl::~MixBowl() = default;

void MixBowl::init() {
    visible = true;
    eng::Juggler& juggler = eng::Juggler::main();
    for (eng::DisplayObject* picture : _contents) {
        // A fade cut short by a new dish would otherwise go on changing alpha after the reset
        // below.
        juggler.removeTweens(picture);
        picture->visible = false;
        picture->alpha = 1;
        picture->filter.reset();
    }
}

void MixBowl::destroy() {
    visible = false;
}

bool MixBowl::covers(eng::Point global) const {
    // The children's bounds are taken in the bowl's own coordinates, so the screen point has to be
    // brought there too.
    const eng::Point local = globalToLocal(global);
    for (const auto& child : children())
        if (child->getBounds(this).contains(local)) return true;
    return false;
}

eng::Image* MixBowl::addPicture(const std::string& name, const eng::TextureAtlas* atlas,
                                const std::string& texture, float x, float y) {
    // The child list owns the picture; callers keep the plain pointer that addChild returns.
    auto picture = std::make_unique<eng::Image>(Assets::texture(atlas, texture));
    picture->name = name;
    picture->setPosition(x, y);
    return addChild(std::move(picture));
}

eng::MovieClip* MixBowl::addFrames(const std::string& name, const eng::TextureAtlas* atlas,
                                   const std::string& base, float x, float y) {
    auto clip = std::make_unique<eng::MovieClip>(Assets::frames(atlas, base));
    clip->name = name;
    clip->pause();
    clip->setPosition(x, y);
    return addChild(std::move(clip));
}

void MixBowl::fadeIn(eng::DisplayObject* picture, double seconds) {
    picture->visible = true;
    picture->alpha = 0;
    eng::Juggler::main().tween(picture, seconds).fadeTo(1);
}

void MixBowl::flash(eng::DisplayObject* picture) {
    picture->filter = std::make_unique<eng::BrightnessFilter>(1);
    eng::Juggler& juggler = eng::Juggler::main();
    juggler.tween(picture, 0.3).brightnessTo(0);
    // By 0.3 s the brightness is back at 0, so the filter can go without a visible jump.
    juggler.delayCall(*this, 0.3, [picture] { picture->filter.reset(); });
}

}  // namespace lumo
