#include "game/objects/PotObj.h"

#include "engine/display/Image.h"
#include "engine/events/TouchEvent.h"
#include "game/Assets.h"
#include "game/manager/SoundMgr.h"
#include "game/objects/MenuObjRange.h"
#include "game/screens/InGame.h"

namespace lumo {

namespace {
std::unique_ptr<eng::Image> picture(const char* texture, const char* name) {
    auto img = std::make_unique<eng::Image>(Assets::texture(Assets::getAtlas(), texture));
    img->name = name;
    return img;
}
}  // namespace

PotObj::PotObj(InGame& game, MenuObjRange& menu) : _inGame(game), _menu(menu) {
    name = "potObj";
    visible = false;
    // The wok's back and rim stand for the pot until the pot has pictures of its own.
    body = addChild(picture("panT0000", "body"));
    body->setPosition(62, 177);
    body->touchable = false;
    bodyB = addChild(picture("panB0000", "bodyB"));
    bodyB->setPosition(62, 177);
    bodyB->touchable = false;
    _done = addChild(picture("nextBtn0000", "potDone"));
    _done->setPosition(360, 190);
    _done->visible = false;
}

PotObj::~PotObj() {
    listenToDone(false);
}

void PotObj::init() {
    visible = true;
    _done->visible = false;
    listenToDone(false);
}

void PotObj::ready(int scene) {
    _nowMenu = scene;
    _actArray = {"power", "done"};
    nextAct();
}

void PotObj::nextAct() {
    if (_actArray.empty()) {
        _inGame.clearScene();
        return;
    }
    std::string next = _actArray.front();
    _actArray.pop_front();
    act(next, 0);
}

void PotObj::destroy() {
    visible = false;
    listenToDone(false);
}

void PotObj::dishCallbackFunction() {
    nextAct();
}

void PotObj::act(const std::string& name, int step) {
    _nowType = name;
    if (name == "power") {
        _menu.ready(MenuObjRange::POWER);
    } else if (name == "done" && step == 0) {
        _done->visible = true;
        listenToDone(true);
    } else if (name == "done" && step == 1) {
        listenToDone(false);
        _done->visible = false;
        SoundMgr::getInstance().playSound(SoundMgr::SOUND_CLICK);
        nextAct();
    }
}

void PotObj::listenToDone(bool on) {
    if (_doneListener) _done->removeEventListener(eng::TouchEvent::TOUCH, _doneListener);
    _doneListener = 0;
    if (!on) return;
    _doneListener = _done->addEventListener(eng::TouchEvent::TOUCH, [this](eng::Event& e) {
        if (static_cast<eng::TouchEvent&>(e).getTouch(_done, eng::TouchPhase::Began))
            act(_nowType, 1);
    });
}

}  // namespace lumo
