/*
 * Plays the finished-dish screen by touch: it pours the sauce, chooses toppings from a sliding
 * strip of icons, drags them about and moves on. Targets are looked up by display name and tapped
 * at the centre of their current bounds, with waits on the harness clock where something is still
 * moving. pourSauce comes first, as it returns true once the decoration strip is on screen, and
 * the strip is what tapCategory and decorateEverything work on.
 */
#include "DishPlayer.h"

#include <stdexcept>

#include "engine/display/DisplayObject.h"
#include "engine/display/Sprite.h"
#include "game/objects/FinishedDish.h"
#include "game/objects/MenuObjDeco.h"

namespace {
// An icon counts as in view when it lies wholly between left and right; swipes run along the Y.
constexpr float STRIP_LEFT = 10, STRIP_RIGHT = 475, STRIP_Y = 85;
}

DishPlayer::DishPlayer(StationPlayer& player) : _h(player.harness()), _p(player) {}

lumo::FinishedDish& DishPlayer::dish() const {
    for (const char* n : {"jajang", "tangsoo"})
        if (_h.shown(n)) return static_cast<lumo::FinishedDish&>(_p.object(n));
    throw std::runtime_error("no finished dish on screen");
}

bool DishPlayer::pourSauce() {
    const std::string& name = dish().name;
    eng::DisplayObject* handle =
        static_cast<eng::Sprite&>(_p.object(name)).getChildByName("handle");
    // An exact match, so a ladle a fraction short of its place keeps the wait going.
    if (!_p.waitUntil([&] { return handle->x == lumo::FinishedDish::LADLE_X; })) return false;
    _h.wait(0.1);  // the ladle takes touches once it has come in
    const eng::Rectangle b = handle->getBounds(nullptr);
    _h.tap(b.x + b.width / 2, b.y + b.height / 2);
    return _p.waitUntil([&] { return _h.shown("nextBtn") && _h.shown("decoMenu"); }, 3);
}

void DishPlayer::swipeStrip(float dx, int steps) {
    // Starts on an icon, since the strip takes touches only where it has pictures.
    const float x = dx < 0 ? 400 : 80;
    // With the 120 of tapCategory a swipe runs from 400 to 280 or from 80 to 200, so both ends
    // stay between the strip's edges.
    _h.drag(x, STRIP_Y, x + dx, STRIP_Y, steps);
}

void DishPlayer::tapCategory(int category) {
    const std::string icon = "decoIcon" + std::to_string(category);
    // An icon that stays out of view ends in the exception after 20 swipes instead of an endless
    // loop.
    for (int guard = 0; guard < 20; ++guard) {
        const eng::Rectangle b = *_h.bounds(icon);
        // The whole icon must fit: one at 440 that is 50 wide ends at 490, past 475, and is swiped
        // left.
        if (b.x >= STRIP_LEFT && b.x + b.width <= STRIP_RIGHT) {
            // Let a glide settle before the tap, or the tap lands on a moving icon.
            _h.wait(1.5);
            const eng::Rectangle now = *_h.bounds(icon);
            _h.tap(now.x + now.width / 2, now.y + now.height / 2);
            return;
        }
        swipeStrip(b.x < STRIP_LEFT ? 120 : -120);
        _h.wait(1.0);
    }
    throw std::runtime_error("could not bring " + icon + " into view");
}

bool DishPlayer::pick(int index) {
    // False also covers a category that opens no picker because its topping goes straight onto the
    // dish.
    if (!_h.shown("displayObj")) return false;
    _h.wait(0.35);  // the items grow in
    for (eng::DisplayObject* item : _h.findAll(std::to_string(index))) {
        bool shown = true;
        // A plain number can name several objects, and a visible item may sit in a hidden parent,
        // so the whole chain up to the root must be visible.
        for (const eng::DisplayObject* o = item; o; o = o->parent()) shown = shown && o->visible;
        if (!shown) continue;
        const eng::Rectangle b = item->getBounds(nullptr);
        _h.tap(b.x + b.width / 2, b.y + b.height / 2);
        _h.wait(0.3);
        return true;
    }
    return false;
}

void DishPlayer::decorateEverything(int index) {
    const auto& menu = static_cast<lumo::MenuObjDeco&>(_p.object("decoMenu")).menu();
    for (int category : menu) {
        tapCategory(category);
        _h.frames(1);
        pick(index);
    }
}

void DishPlayer::dragTopping(const std::string& name, float dx, float dy) {
    const auto all = _h.findAll(name);
    if (all.empty()) throw std::runtime_error("no topping " + name);
    const eng::Rectangle b = all.back()->getBounds(nullptr);
    const float x = b.x + b.width / 2, y = b.y + b.height / 2;
    _h.drag(x, y, x + dx, y + dy, 8);
}

void DishPlayer::next() {
    _h.tapOn("nextBtn");
}

void DishPlayer::bite(float x, float y) {
    _h.tap(x, y);
}
