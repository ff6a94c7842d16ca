#include "game/objects/GuideObj.h"

#include "engine/animation/Juggler.h"
#include "engine/display/Image.h"
#include "game/AppSettings.h"
#include "game/Assets.h"
#include "game/manager/SoundMgr.h"

namespace lumo {

namespace {
std::unique_ptr<eng::Image> picture(const char* name, float x, float y) {
    auto img = std::make_unique<eng::Image>(Assets::texture(Assets::getBg(), name));
    img->name = name;
    img->setPosition(x, y);
    return img;
}
}  // namespace

GuideObj::GuideObj() {
    name = "guide";
    touchable = false;
    auto box = std::make_unique<eng::Sprite>();
    box->name = "guideBox";
    box->y = DROP;
    _box = addChild(std::move(box));
    _box->addChild(picture("guideLumo0000", 6, 4));
    _box->addChild(picture("guideBubble0000", 140, 14));
    _messages = Assets::frames(Assets::getBg(), "guideTxt");
    auto txt = std::make_unique<eng::Image>(_messages.empty() ? nullptr : _messages.front());
    txt->name = "guideTxt";
    txt->setPosition(176, 43);
    _txt = _box->addChild(std::move(txt));
}

void GuideObj::show(int n) {
    const int frame = 2 * n + (AppSettings::LANG == "ko" ? 0 : 1);
    if (frame >= 0 && frame < static_cast<int>(_messages.size())) {
        _messageFrame = frame;
        _txt->setTexture(_messages[frame]);
    }
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_ddi_ri_ring);
    // A slide down still under way would carry on and swallow the start below the screen.
    eng::Juggler::main().removeTweens(_box);
    _box->y = DROP;
    eng::Juggler::main().tween(_box, 0.3).moveTo(0, 0);
}

void GuideObj::hide() {
    // From wherever it is, so hiding a bubble that is already down does not flash it up.
    eng::Juggler::main().tween(_box, 0.3).moveTo(0, DROP);
}

}  // namespace lumo
