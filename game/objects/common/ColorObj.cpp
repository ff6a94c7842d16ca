/*
 * Runs a modal picker: init() chooses which of three swatch sets the grid shows and arms the
 * listeners, a tap on a swatch passes its index or colour to the ending screen, and close() takes
 * the listeners off and hides the picker a moment later. Its last act is to call drawMode() on the
 * ending screen, which brings the painting canvas back. The ending screen is held by reference and
 * must outlive it.
 */
#include "game/objects/common/ColorObj.h"

#include <cstdio>

#include "engine/animation/Juggler.h"
#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/events/TouchEvent.h"
#include "game/Assets.h"
#include "game/objects/common/EndingScreen.h"

namespace lumo {

namespace {
// The set number indexes BASES directly, so it must be 0 to 2 and the names must keep the order of
// BRUSHES, COLOURS and STICKERS: set 1 with i = 7 gives "colorImg0007".
std::shared_ptr<eng::Texture> swatch(int set, int i) {
    static const char* BASES[] = {"penImg", "colorImg", "stickerImg"};
    char name[32];
    std::snprintf(name, sizeof name, "%s%04d", BASES[set], i);
    return Assets::texture(Assets::getCommons(), name);
}
}  // namespace

ColorObj::ColorObj(EndingScreen& ending) : _ending(ending) {
    name = "colorObj";
    visible = false;
    auto layer = std::make_unique<eng::Quad>(480, 800, 0x000000);
    layer->name = "colorLayer";
    layer->alpha = 0.5f;
    addChild(std::move(layer));
    for (int i = 0; i < 20; ++i) {
        auto img = std::make_unique<eng::Image>(swatch(_type, i));
        img->name = "swatch" + std::to_string(i);
        img->pivotX = 54;
        img->pivotY = 54;
        // Four per row, 100 apart: i = 6 is column 2 of row 1, at (300, 200).
        img->setPosition(100.0f + (i % 4) * 100.0f, 100.0f + (i / 4) * 100.0f);
        vImg.push_back(addChild(std::move(img)));
    }
    auto* commons = Assets::getCommons();
    auto back = std::make_unique<eng::Button>(Assets::texture(commons, "backBtnS0000"),
                                              Assets::texture(commons, "backBtnS0001"));
    back->name = "backBtnS";
    back->setPosition(12, 700);
    _backBtn = addChild(std::move(back));
    _listeners.assign(vImg.size(), 0);
}

ColorObj::~ColorObj() = default;

void ColorObj::init(int set) {
    visible = true;
    _closing = false;
    // Swatches are reloaded when the set changes; the constructor has already loaded those of the
    // starting _type.
    if (set != _type) {
        _type = set;
        for (int i = 0; i < static_cast<int>(vImg.size()); ++i) vImg[i]->setTexture(swatch(set, i));
    }
    arm();
}

void ColorObj::arm() {
    // Dropping the old listeners first keeps a second init() from making one tap pick twice.
    disarm();
    for (size_t i = 0; i < vImg.size(); ++i) {
        eng::Image* img = vImg[i];
        _listeners[i] =
            img->addEventListener(eng::TouchEvent::TOUCH, [this, img, i](eng::Event& e) {
                if (static_cast<eng::TouchEvent&>(e).getTouch(img, eng::TouchPhase::Began))
                    pick(static_cast<int>(i));
            });
    }
    _backListener =
        _backBtn->addEventListener(eng::Event::TRIGGERED, [this](eng::Event&) { close(); });
}

void ColorObj::disarm() {
    for (size_t i = 0; i < vImg.size(); ++i) {
        if (_listeners[i]) vImg[i]->removeEventListener(eng::TouchEvent::TOUCH, _listeners[i]);
        _listeners[i] = 0;
    }
    if (_backListener) _backBtn->removeEventListener(eng::Event::TRIGGERED, _backListener);
    _backListener = 0;
}

void ColorObj::pick(int i) {
    if (_closing) return;
    if (_type == BRUSHES)
        _ending.setBrush(i);
    else if (_type == COLOURS)
        _ending.setColor(colorList[static_cast<size_t>(i)]);
    else
        _ending.setSticker(i);
    close();
}

void ColorObj::close() {
    if (_closing) return;
    // Set before the delay so that a further tap within the 0.1 s can neither pick nor close
    // again.
    _closing = true;
    disarm();
    eng::Juggler::main().delayCall(*this, 0.1, [this] {
        visible = false;
        _ending.drawMode();
    });
}

}  // namespace lumo
