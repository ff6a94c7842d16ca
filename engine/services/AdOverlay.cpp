/*
 * Keeps one sprite on top of the running app's classic stage and draws labelled panels and their
 * close buttons into it. Apart from addCloseButton(), the instance methods go through check()
 * first, which notices a new app or a destroyed layer, resets what was tied to the old one and
 * makes the layer again if an app is running. Panels belong to the layer, so callers hold plain
 * pointers that die with it, and generation() tells them when to forget those.
 */
#include "engine/services/AdOverlay.h"

#include <algorithm>

#include "engine/animation/Juggler.h"
#include "engine/classic/MouseEvent.h"
#include "engine/classic/Shape.h"
#include "engine/classic/Sprite.h"
#include "engine/classic/Stage.h"
#include "engine/classic/TextField.h"
#include "engine/platform/App.h"

namespace eng {

AdOverlay& AdOverlay::shared() {
    static AdOverlay overlay;
    return overlay;
}

void AdOverlay::check() {
    App* app = App::current();
    // The life token catches a layer that was destroyed while App::current() still returns the
    // same pointer, as when a new app lands at the old one's address.
    const bool gone = _layer && _layerLife.expired();
    if (app != _app || gone) {
        _app = app;
        _layer = nullptr;
        _layerLife.reset();
        // The holds belonged to the old app, so they are forgotten without restoring its input. A
        // late releaseSceneInput() then finds zero and does nothing.
        _inputHolds = 0;
        ++_generation;
    }
    if (!_app || _layer) return;
    auto layer = std::make_unique<classic::Sprite>();
    layer->name = "adLayer";
    _layer = _app->classicStage().root().addChild(std::move(layer));
    _layerLife = _layer->lifeToken();
}

classic::Sprite* AdOverlay::layer() {
    check();
    return _layer;
}

uint64_t AdOverlay::generation() {
    check();
    return _generation;
}

void AdOverlay::raise() {
    check();
    if (!_layer) return;
    auto& root = _app->classicStage().root();
    if (root.getChildIndex(_layer) == root.numChildren() - 1) return;
    auto self = root.removeChild(_layer);
    // removeChild() gives the layer back as its base class; check() made it as a Sprite, so the
    // cast holds. The same object goes back in, so _layerLife stays valid.
    _layer = root.addChild(
        std::unique_ptr<classic::Sprite>(static_cast<classic::Sprite*>(self.release())));
}

classic::Sprite* AdOverlay::addPanel(const std::string& name, float x, float y, float w, float h,
                                     uint32_t colour, const std::string& label,
                                     std::function<void()> onTap) {
    check();
    if (!_layer) return nullptr;
    auto panel = std::make_unique<classic::Sprite>();
    panel->name = name;
    panel->setPosition(x, y);
    auto back = std::make_unique<classic::Shape>();
    back->graphics.beginFill(colour, 1);
    back->graphics.drawRect(0, 0, w, h);
    back->graphics.endFill();
    // A dashed-looking frame says "not real" at a glance.
    back->graphics.beginFill(0xFFFFFF, 0.9f);
    // 2% of the shorter side, but at least 2 pixels: a 300 by 250 panel gets 5, a 400 by 50 one
    // gets 2.
    const float edge = std::max(2.f, std::min(w, h) * 0.02f);
    back->graphics.drawRect(0, 0, w, edge);
    back->graphics.drawRect(0, h - edge, w, edge);
    back->graphics.drawRect(0, 0, edge, h);
    back->graphics.drawRect(w - edge, 0, edge, h);
    back->graphics.endFill();
    panel->addChild(std::move(back));
    auto text = std::make_unique<classic::TextField>(w - 4 * edge);
    text->font = "Verdana";
    text->bold = true;
    text->color = 0xFFFFFF;
    text->align = HAlign::Center;
    text->multiline = true;
    text->size = static_cast<int>(std::clamp(h * 0.3f, 10.f, 30.f));
    text->text = label;
    text->mouseEnabled = false;
    text->x = 2 * edge;
    // Measured only after font, size and text are set, since the height depends on them.
    text->y = (h - text->textHeight()) / 2;
    panel->addChild(std::move(text));
    // Close buttons are told apart by name alone: the name given to addCloseButton() must begin
    // with "adClose", or closing would run onTap as well.
    if (onTap)
        panel->addEventListener(classic::MouseEvent::CLICK, [onTap](Event& e) {
            auto& me = static_cast<classic::MouseEvent&>(e);
            // The close button's click bubbles here too; it is not a tap on the ad.
            if (me.origin() && me.origin()->name.rfind("adClose", 0) == 0) return;
            onTap();
        });
    auto* raw = _layer->addChild(std::move(panel));
    raise();
    return raw;
}

void AdOverlay::addCloseButton(classic::Sprite& panel, const std::string& name,
                               std::function<void()> onClose) {
    // 9% of the panel's width, but at least 36 pixels: a width of 300 gives 36, a width of 1000
    // gives 90.
    const float size = std::max(36.f, panel.width() * 0.09f);
    auto button = std::make_unique<classic::Shape>();
    button->name = name;
    button->graphics.beginFill(0x222222, 1);
    button->graphics.drawRoundRect(0, 0, size, size, size);
    button->graphics.endFill();
    button->graphics.beginFill(0xFFFFFF, 1);
    // An "x" of two bars drawn as small squares along the diagonals.
    const int steps = 8;
    const float dot = size * 0.1f;
    for (int i = 0; i < steps; ++i) {
        // With a size of 40 a dot is 4 wide and t runs from 10 to 26, so both bars span 10 to 30.
        float t = size * 0.25f + (size * 0.5f - dot) * i / (steps - 1);
        button->graphics.drawRect(t, t, dot, dot);
        button->graphics.drawRect(size - t - dot, t, dot, dot);
    }
    button->graphics.endFill();
    button->setPosition(panel.width() - size - 8, 8);
    auto* raw = panel.addChild(std::move(button));
    raw->addEventListener(classic::MouseEvent::CLICK, [onClose](Event&) { onClose(); });
}

void AdOverlay::remove(classic::Sprite* panel) {
    check();
    // The panel's parent is read here, so the panel must still exist; one that is already detached
    // is ignored.
    if (!_layer || !panel || panel->parent() != _layer) return;
    // Not during the panel's own click: it is dropped at the end of the frame.
    auto gone = _layer->removeChild(panel);
    // The empty lambda is there only to own the panel, which goes when the call is dropped. A
    // shared_ptr keeps the lambda copyable, as a std::function needs.
    Juggler::main().delayCall(*_layer, 0,
                              [keep = std::shared_ptr<classic::DisplayObject>(std::move(gone))] {});
}

void AdOverlay::holdSceneInput() {
    check();
    if (!_app) return;
    // Only the first hold saves and switches the setting. With two holds, the first release goes
    // from 2 to 1 and changes nothing; the second restores the saved setting, which may itself be
    // disabled.
    if (_inputHolds++ == 0) {
        _sceneInputBefore = _app->sceneInputEnabled();
        _app->setSceneInputEnabled(false);
    }
}

void AdOverlay::releaseSceneInput() {
    check();
    if (!_app || _inputHolds == 0) return;
    if (--_inputHolds == 0) _app->setSceneInputEnabled(_sceneInputBefore);
}

void AdOverlay::later(double seconds, std::function<void()> fn) {
    check();
    // Without a running app fn is discarded and never called.
    if (!_layer) return;
    Juggler::main().delayCall(*_layer, seconds, std::move(fn));
}

}  // namespace eng
