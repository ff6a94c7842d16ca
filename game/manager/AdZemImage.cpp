/*
 * Builds a popup from a dark backdrop, a picture and a close button, and turns touches into offers
 * and reports. initData fetches the picture through a cache file, init opens the popup and hide
 * closes it. The _armed flag joins these paths: picture and button answer touches only between
 * init and hide, whether the picture arrives before or after the opening. A touched picture leads
 * to the store or starts the app, and the outcome reaches AdMgr through its flags.
 */
#include "game/manager/AdZemImage.h"

#include "engine/animation/Juggler.h"
#include "engine/animation/Tween.h"
#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/events/TouchEvent.h"
#include "engine/platform/Runtime.h"
#include "engine/runner/Trace.h"
#include "engine/textures/Texture.h"
#include "game/extensions/ContactMgr.h"
#include "game/manager/AdMgr.h"
#include "game/manager/SoundMgr.h"
#include "game/net/ConnectMgr.h"
#include "game/util/PictureFile.h"

namespace lumo {

AdZemImage::AdZemImage(std::shared_ptr<eng::Texture> closeTexture, std::string openSound,
                       std::string closeSound)
    : _openSound(std::move(openSound)), _closeSound(std::move(closeSound)) {
    // The quad reaches 800 to every side of the popup's own origin, the point the picture is
    // centred on, so both stay concentric while init scales the whole sprite.
    auto dark = std::make_unique<eng::Quad>(1600, 1600, 0x000000);
    dark->alpha = 0.7f;
    dark->setPosition(-800, -800);
    dark->name = "adZemDark";
    _dark = addChild(std::move(dark));
    auto x = std::make_unique<eng::Button>(std::move(closeTexture));
    x->name = "xBtn";
    x->touchable = false;
    _xBtn = addChild(std::move(x));
    _xBtn->addEventListener(eng::Event::TRIGGERED, [this](eng::Event&) {
        if (_armed) hide();
    });
}

// The name is stored before the load starts, so a repeated name starts no second load, and a new
// package or type takes effect only along with a new name.
void AdZemImage::initData(const std::string& fileName, const std::string& package, int type) {
    if (fileName == _fname) return;
    _package = package;
    _type = type;
    _fname = fileName;
    _reward_code = type;
    auto& rt = eng::Runtime::shared();
    auto cache = PictureFile::inFolder(rt.privateStorage(), CACHE_PREFIX, fileName);
    // An unsafe name is neither cached nor asked for.
    if (!cache) return;
    ++_loads;
    eng::Trace::emit("adZemLoad", {{"file", fileName}, {"cached", rt.fileExists(*cache)}});
    PictureFile::load(cache, ConnectMgr::baseUrl() + "/upload/ad_zem/" + fileName, lifeToken(),
                      [this, fileName](const eng::BitmapData* bmp) {
                          // Load errors keep the earlier picture; a later name wins.
                          if (!bmp || fileName != _fname) return;
                          pictureLoaded(eng::Texture::fromBitmapData(*bmp));
                      });
}

void AdZemImage::pictureLoaded(std::shared_ptr<eng::Texture> texture) {
    if (_img) auto gone = removeChild(_img);
    auto img = std::make_unique<eng::Image>(std::move(texture));
    img->name = "adZemImg";
    img->pivotX = img->width() / 2;
    img->pivotY = img->height() / 2;
    // A picture that arrives while the popup is open can be touched at once; one that arrives
    // earlier waits for init.
    img->touchable = _armed;
    img->addEventListener(eng::TouchEvent::TOUCH, [this](eng::Event& e) {
        auto& te = static_cast<eng::TouchEvent&>(e);
        if (_armed && _img && te.getTouch(_img, eng::TouchPhase::Began)) pictureTouched();
    });
    const float w = img->width(), h = img->height();
    // Goes directly above the backdrop and so below the close button, which would otherwise be
    // covered by the picture.
    _img = static_cast<eng::Image*>(addChildAt(std::move(img), getChildIndex(_dark) + 1));
    // With the origin at the picture's centre this is its top right corner, inside the edge: a 400
    // by 600 picture and a 60 wide button give x 140 and y -300.
    _xBtn->setPosition(w / 2 - _xBtn->width(), -h / 2);
}

void AdZemImage::init() {
    visible = true;
    _armed = true;
    _xBtn->touchable = true;
    if (_img) _img->touchable = true;
    SoundMgr::getInstance().playSound(_openSound);
    setScale(0.5f);
    auto& juggler = eng::Juggler::main();
    juggler.tween(this, 0.3, eng::Ease::BackOut).scaleTo(1).ownedBy(*this);
    eng::Trace::emit("adZemPopup", {{"open", true}, {"package", _package}, {"type", _type}});
    ConnectMgr::getInstance().connAdZem("adzem_view", _package, _type, _type);
}

void AdZemImage::hide() {
    visible = false;
    _armed = false;
    _xBtn->touchable = false;
    if (_img) _img->touchable = false;
    SoundMgr::getInstance().playSound(_closeSound);
    eng::Trace::emit("adZemPopup", {{"open", false}, {"package", _package}, {"type", _type}});
}

// Type 1 reports the click, opens the store and leaves the popup open; other types close it first.
// While readyAdFreeFlag is still set the app is not started again and nothing is reported, so a
// pending reward is not claimed twice. The run is reported only if startApp returns true.
void AdZemImage::pictureTouched() {
    auto& ad = AdMgr::getInstance();
    if (_type == 1) {
        ConnectMgr::getInstance().connAdZem("install_click", _package, 1, 1);
        eng::Runtime::shared().openURL("market://details?id=" + _package);
        ad.adZemChkInstallFlag = true;
        return;
    }
    hide();
    if (ad.readyAdFreeFlag) return;
    if (ContactMgr::getInstance().startApp(_package)) {
        ConnectMgr::getInstance().connAdZem("run_reward", _package, 2, 2);
        ad.readyAdFreeFlag = true;
    }
}

}  // namespace lumo
