/*
 * Handles a finished dish through touches, from pouring the sauce to the bites at the end. The
 * touches go through the driver of the StationPlayer passed in, which is held by reference and
 * must outlive this object. The sauce comes first, since pouring waits for the strip and the next
 * button that the later steps use; tapping a category then opens the picker from which an item is
 * taken.
 */
#include "game/bot/DishPlayer.h"

#include <algorithm>
#include <stdexcept>

#include "engine/display/DisplayObject.h"
#include "engine/display/Sprite.h"
#include "game/objects/FinishedDish.h"
#include "game/objects/MenuObjDeco.h"

namespace lumo {

namespace {
constexpr float STRIP_LEFT = 10, STRIP_RIGHT = 475, STRIP_Y = 85;
}

DishPlayer::DishPlayer(StationPlayer& player) : _h(player.harness()), _p(player) {}

FinishedDish& DishPlayer::dish() const {
    for (const char* n : {"jajang", "tangsoo"})
        if (_h.shown(n)) return static_cast<FinishedDish&>(_p.object(n));
    throw std::runtime_error("no finished dish on screen");
}

// Waits until the handle's x equals its resting place exactly and only then reads its bounds, so
// the tap lands where the ladle stopped. False means that the ladle did not arrive, or that the
// strip and button did not show within 3 s.
bool DishPlayer::pourSauce() {
    const std::string& name = dish().name;
    eng::DisplayObject* handle =
        static_cast<eng::Sprite&>(_p.object(name)).getChildByName("handle");
    if (!_p.waitUntil([&] { return handle->x == FinishedDish::LADLE_X; })) return false;
    _h.wait(0.1);  // the ladle takes touches once it has come in
    const eng::Rectangle b = handle->getBounds(nullptr);
    _h.tap(b.x + b.width / 2, b.y + b.height / 2);
    return _p.waitUntil([&] { return _h.shown("nextBtn") && _h.shown("decoMenu"); }, 3);
}

float DishPlayer::reachRight() const {
    if (!_h.shown("adfreeBtn")) return STRIP_RIGHT;
    // A button at x 400 gives 395; one beyond the strip's end leaves the limit at 475.
    return std::min(STRIP_RIGHT, _h.bounds("adfreeBtn")->x - 5);
}

void DishPlayer::swipeStrip(float dx, int steps) {
    // Starts on an icon, since the strip takes touches only where it has pictures.
    const float x = dx < 0 ? std::min(400.f, reachRight() - 10) : 80;
    _h.drag(x, STRIP_Y, x + dx, STRIP_Y, steps);
}

// Each of up to 20 rounds measures the icon again, then taps it or drags the strip once, so a drag
// that falls short is made up for by the next.
void DishPlayer::tapCategory(int category) {
    const std::string icon = "decoIcon" + std::to_string(category);
    for (int guard = 0; guard < 20; ++guard) {
        const float right = reachRight();
        const eng::Rectangle b = *_h.bounds(icon);
        // In view, and clear of the reward button by at least a finger's width.
        if (b.x >= STRIP_LEFT && b.x + b.width <= STRIP_RIGHT && b.x + 20 <= right) {
            _h.wait(0.1);
            const eng::Rectangle now = *_h.bounds(icon);
            // Aims at the middle of the uncovered part: an icon from 350 to 430 with the button at
            // 400 has 350 to 395 free and is tapped at 372.5.
            const float visibleRight = std::min(now.x + now.width, right);
            _h.tap((now.x + visibleRight) / 2, now.y + now.height / 2);
            return;
        }
        // Drags it into view, then holds still so that the strip does not glide on.
        const float dx = b.x < STRIP_LEFT ? STRIP_LEFT + 5 - b.x : right - 5 - b.x - b.width;
        float x = 240;
        while (x < right - 10 && _p.underFinger({x, STRIP_Y}).rfind("decoIcon", 0) != 0) x += 10;
        // Keeps the whole drag on a stage 480 wide. From 240 a dx of -300 would end at -60, so
        // with right at 475 it starts at 465 and ends at 165.
        if (x + dx < 0 || x + dx > 480) x = dx < 0 ? right - 10 : 10;
        _h.down(1, x, STRIP_Y);
        _h.frames(1);
        for (int i = 1; i <= 10; ++i) {
            _h.move(1, x + dx * static_cast<float>(i) / 10, STRIP_Y);
            _h.frames(1);
        }
        _h.frames(2);
        _h.up(1, x + dx, STRIP_Y);
        _h.frames(1);
    }
    throw std::runtime_error("could not bring " + icon + " into view");
}

// Also false when the picker is open but has no shown item of that number, as items are looked up
// by their index as a name.
bool DishPlayer::pick(int index) {
    if (!_h.shown("displayObj")) return false;
    _h.wait(0.35);  // the items grow in
    eng::DisplayObject* item = _h.find(std::to_string(index));
    if (!item || !GameDriver::isShown(*item)) return false;
    const eng::Rectangle b = item->getBounds(nullptr);
    _h.tap(b.x + b.width / 2, b.y + b.height / 2);
    _h.wait(0.3);
    return true;
}

void DishPlayer::decorateEverything(int index) {
    const auto& menu = static_cast<MenuObjDeco&>(_p.object("decoMenu")).menu();
    for (int category : menu) {
        tapCategory(category);
        _h.frames(1);
        // The result is ignored, so a category without this item is passed over.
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

}  // namespace lumo
