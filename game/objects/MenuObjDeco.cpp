/*
 * Offers decoration categories as icons in a scrolling strip and tells a tap from a scroll. The
 * constructor makes one set of icons per menu; init() picks the set for the scene, fills the strip
 * and puts a touch listener on each icon. vImg and decoArr must be switched as a pair, because
 * position i in one describes position i in the other. init() leaves visibility alone; show()
 * fades the menu in, and destroy() hides it and takes the listeners off.
 */
#include "game/objects/MenuObjDeco.h"

#include <cmath>

#include "engine/animation/Juggler.h"
#include "engine/display/Image.h"
#include "engine/events/TouchEvent.h"
#include "game/Assets.h"
#include "game/manager/SoundMgr.h"
#include "game/objects/CookingHost.h"
#include "game/util/ScrollSprite.h"

namespace lumo {

const std::vector<int> MenuObjDeco::decoArr0 = {0, 1, 2, 3, 4, 5, 6};
const std::vector<int> MenuObjDeco::decoArr1 = {7, 1, 8, 4, 5, 6};

namespace {
constexpr eng::Rectangle WINDOW = {0, 0, 465, 150};
}

MenuObjDeco::MenuObjDeco(CookingHost& game) : _inGame(game) {
    name = "decoMenu";
    visible = false;
    auto strip = std::make_unique<ScrollSprite>();
    strip->setPosition(10, 10);
    sp = addChild(std::move(strip));
    // Icons wait on a shelf that never shows until the strip takes them.
    auto shelf = std::make_unique<eng::Sprite>();
    shelf->visible = false;
    eng::Sprite* s = addChild(std::move(shelf));
    // Categories 1, 4, 5 and 6 are in both menus and get a separate icon for each, so the two sets
    // share no image.
    for (auto* list : {&vImg0, &vImg1}) {
        const auto& cats = list == &vImg0 ? decoArr0 : decoArr1;
        for (int c : cats) {
            const std::string n = std::to_string(c);
            auto icon = std::make_unique<eng::Image>(
                Assets::texture(Assets::getAtlasIcon(), "deco0_" + n + "0000"));
            icon->name = "decoIcon" + n;
            list->push_back(s->addChild(std::move(icon)));
        }
    }
}

MenuObjDeco::~MenuObjDeco() = default;

void MenuObjDeco::init(int scene) {
    const bool noodles = scene == 9;
    vImg = noodles ? &vImg0 : &vImg1;
    decoArr = noodles ? &decoArr0 : &decoArr1;
    sp->initData({vImg->begin(), vImg->end()}, WINDOW, ScrollSprite::ROW, SPACING, false);
    sp->init();
    arm();
}

void MenuObjDeco::show() {
    visible = true;
    // Starting from clear lets the 0.3 s fade play again on a menu that was shown before.
    alpha = 0;
    eng::Juggler::main().tween(this, 0.3).fadeTo(1);
}

void MenuObjDeco::destroy() {
    visible = false;
    disarm();
}

void MenuObjDeco::arm() {
    // Without this a second init() would make one tap count twice. _listeners keeps each icon
    // beside its id, so icons of the other set are released even though vImg has already switched.
    disarm();
    for (size_t i = 0; i < vImg->size(); ++i) {
        eng::Image* icon = (*vImg)[i];
        // This is the value from the menu, not the position: the third pork icon passes 8.
        const int category = (*decoArr)[i];
        _listeners.emplace_back(icon, icon->addEventListener(eng::TouchEvent::TOUCH,
                                                             [this, icon, category](eng::Event& e) {
                                                                 onIconTouch(e, icon, category);
                                                             }));
    }
}

void MenuObjDeco::disarm() {
    for (auto [icon, id] : _listeners) icon->removeEventListener(eng::TouchEvent::TOUCH, id);
    _listeners.clear();
}

void MenuObjDeco::onIconTouch(eng::Event& event, eng::Image* icon, int category) {
    auto& te = static_cast<eng::TouchEvent&>(event);
    if (const eng::Touch* t = te.getTouch(icon, eng::TouchPhase::Began)) {
        _touchX = t->globalX;
    } else if (const eng::Touch* t = te.getTouch(icon, eng::TouchPhase::Ended)) {
        // Only the net x distance counts: from 200 to 204 is a tap, to 205 is not, and a drag that
        // comes back close to its start is a tap again.
        if (std::abs(t->globalX - _touchX) < TAP_DISTANCE) {
            _inGame.showDisplayPop(category);
            SoundMgr::getInstance().playSound(SoundMgr::SOUND_CLICK);
        } else {
            _touchX = 0;
        }
    }
}

}  // namespace lumo
