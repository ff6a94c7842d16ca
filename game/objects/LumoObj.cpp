/*
 * Draws the chef from four stacked children, body, face, eyes and hair, and changes her look by
 * swapping textures. The owner has to place her before the first init, because that call takes the
 * current y as the base height and starts the per-frame bob. Later init calls only redress her and
 * restart the bob from that height.
 */
#include "game/objects/LumoObj.h"

#include "engine/animation/Juggler.h"
#include "engine/display/MovieClip.h"
#include "engine/events/Event.h"
#include "game/Assets.h"

namespace lumo {

namespace {
std::shared_ptr<eng::Texture> frameOf(const std::vector<std::shared_ptr<eng::Texture>>& frames,
                                      int n) {
    // Needed before the clamp as well, whose upper bound would be -1 here. Otherwise n is pulled
    // into range: with 3 frames, 5 gives frame 2 and -1 gives frame 0.
    if (frames.empty()) return nullptr;
    return frames[std::clamp(n, 0, static_cast<int>(frames.size()) - 1)];
}

std::unique_ptr<eng::Image> part(const std::vector<std::shared_ptr<eng::Texture>>& frames,
                                 const char* name) {
    auto img = std::make_unique<eng::Image>(frameOf(frames, 0));
    img->name = name;
    return img;
}
}  // namespace

LumoObj::LumoObj() {
    name = "lumo";
    visible = false;
    touchable = false;
    eng::TextureAtlas* atlas = Assets::getLumo();
    _bodyFrames = Assets::frames(atlas, "body");
    _faceFrames = Assets::frames(atlas, "face");
    _hairFrames = Assets::frames(atlas, "hair");
    _body = addChild(part(_bodyFrames, "body"));
    _face = addChild(part(_faceFrames, "face"));
    auto eyes = std::make_unique<eng::MovieClip>(Assets::frames(atlas, "bEyes"), 24);
    eyes->name = "bEyes";
    eyes->setPosition(100, 224);
    eyes->visible = false;
    eyes->stop();
    _eyes = addChild(std::move(eyes));
    _hair = addChild(part(_hairFrames, "hair"));
}

LumoObj::~LumoObj() {
    eng::Juggler::main().remove(_eyes);
}

void LumoObj::init(int kind) {
    visible = true;
    _type = kind;
    if (!_started) {
        // Guards the listener: a second one would run bob twice a frame and double her speed.
        _started = true;
        _baseHeight = y;
        // The bob runs from the first dish to the end of the run, also while the chef is hidden.
        addEventListener(eng::Event::ENTER_FRAME, [this](eng::Event&) { bob(); });
    } else {
        // She may be caught in mid-bob. Taking y as a new base here instead would let her sink a
        // little further with each dish, by up to about 10.
        y = _baseHeight;
    }
    _bobState = 0;
    setEyes("d");
    _body->setTexture(frameOf(_bodyFrames, kind));
    _hair->setTexture(frameOf(_hairFrames, kind));
}

void LumoObj::setEyes(const std::string& e) {
    _eyes->visible = false;
    _eyes->stop();
    // Taken out before any new add, so asking for "d" twice does not depend on how the juggler
    // treats duplicates.
    eng::Juggler::main().remove(_eyes);
    // Stays -1 for an unknown name, which leaves the face as it was.
    int face = -1;
    if (e == "d") {
        _eyes->visible = true;
        _eyes->play();
        eng::Juggler::main().add(_eyes);
        face = 0;
    } else if (e == "g0") {
        face = 2;
    } else if (e == "g1") {
        face = 4;
    }
    if (face >= 0) {
        _faceFrame = face;
        _face->setTexture(frameOf(_faceFrames, face));
    }
}

bool LumoObj::eyesBlinking() const {
    return _eyes->visible && _eyes->isPlaying() && eng::Juggler::main().contains(_eyes);
}

// One cycle is about 50 frames down (10 in steps of 0.2), about 50 back up, then a rest. During
// the rest _bobState doubles as the counter: it climbs from 2 to 60, which takes 58 frames, and
// drops to 0.
void LumoObj::bob() {
    if (_bobState == 0) {
        y += 0.2f;
        if (y >= _baseHeight + 10) _bobState = 1;
    } else if (_bobState == 1) {
        y -= 0.2f;
        if (y <= _baseHeight) _bobState = 2;
    } else if (++_bobState >= 60) {
        _bobState = 0;
    }
}

}  // namespace lumo
