#include "game/bot/StovePlayer.h"

#include <cmath>
#include <numbers>

#include "engine/display/DisplayObject.h"
#include "engine/display/Sprite.h"

namespace lumo {

namespace {
const char* const kContainers[] = {"oilBottle",  "oil2Bottle",   "soyBottle",   "sugarBottle",
                                   "chupBottle", "oysterBottle", "waterBottle", "starchDish",
                                   "jangBowl",   "dish",         "potDone"};
}  // namespace

StovePlayer::StovePlayer(GameDriver& harness, int finger)
    : _h(harness), _p(harness, finger), _finger(finger) {}

bool StovePlayer::resting(const std::string& name) {
    eng::DisplayObject* obj = _h.find(name);
    return obj && resting(name, *obj);
}

bool StovePlayer::resting(const std::string& name, const eng::DisplayObject& obj) {
    const Pose now{obj.x, obj.y, obj.rotation, obj.alpha};
    auto [last, first] = _last.try_emplace(name, now);
    const bool still = !first && last->second == now;
    last->second = now;
    return still;
}

bool StovePlayer::toolWaiting(const std::string& tool) {
    // find() prefers a shown object, so the one it finds tells whether any is shown.
    eng::DisplayObject* obj = _h.find(tool);
    return obj && GameDriver::isShown(*obj) && resting(tool, *obj) && obj->x == 240 &&
           obj->y == 300;
}

int StovePlayer::stir(const std::string& tool, const std::function<bool(int)>& more, float radius) {
    eng::DisplayObject& obj = _p.object(tool);
    // Held near the blade, the way a cook holds a paddle low.
    _p.grab(tool, {obj.pivotX, obj.pivotY - 20});
    // A full turn takes 24 moves of 15 degrees. With radius 60 the first move from the top is
    // about (15.5, 2.0).
    const float step = 2 * std::numbers::pi_v<float> / 24;
    float angle = -std::numbers::pi_v<float> / 2;  // from the top of the circle, the tool's home
    int moves = 0;
    // The circle hangs below the starting point, so from home at x 240 with radius 60 the tool
    // reaches at most x 300. Reaching 420 means something else has moved it away.
    while (more(moves) && obj.x < 420) {
        float next = angle + step;
        eng::Point d{radius * (std::cos(next) - std::cos(angle)),
                     radius * (std::sin(next) - std::sin(angle))};
        angle = next;
        _p.moveBy(d);
        ++moves;
    }
    _p.release();
    return moves;
}

bool StovePlayer::carryPork() {
    if (!_h.shown("tangDish") || !resting("tongs")) return false;
    eng::DisplayObject* top = nullptr;
    // The last shown piece in the list wins, and it is taken as the top of the pile.
    for (eng::DisplayObject* piece : _h.findAll("dishMeat"))
        if (GameDriver::isShown(*piece)) top = piece;
    if (!top) return false;
    const eng::Rectangle r = top->getBounds(nullptr);
    const eng::DisplayObject& tongs = _p.object("tongs");
    // Held by the arms; the tips pick the top piece, then let go of it over the oil.
    _p.grab("tongs", {tongs.pivotX, tongs.pivotY - 60});
    _p.bringHotSpotTo("tongs", {r.x + r.width / 2, r.y + r.height / 2});
    _p.bringHotSpotTo("tongs", {240, 290});
    _p.release();
    return true;
}

bool StovePlayer::play(const std::function<bool()>& done, double seconds) {
    const double end = _h.time() + seconds;
    while (!done()) {
        if (_h.time() >= end) return false;
        if (_h.shown("arrowObj")) {
            // The arrow points at the knob, or at the lid while the lid waits.
            const std::string target = _h.shown("cover") ? "cover" : "power";
            eng::Point c = _p.centre(target);
            _h.tap(c.x, c.y, _finger);
            continue;
        }
        bool acted = carryPork();
        for (const char* tool : {"paddle", "tongs"}) {
            if (!acted && toolWaiting(tool)) {
                stir(tool, [&](int) { return !done(); });
                acted = true;
            }
        }
        for (const char* name : kContainers) {
            if (acted) break;
            eng::DisplayObject* obj = _h.find(name);
            if (obj && GameDriver::isShown(*obj) && obj->rotation == 0 && resting(name, *obj)) {
                eng::Point c = _p.centre(name);
                // Containers wait off screen once they have poured.
                if (c.x < 0 || c.x > 480 || _p.underFinger(c) != name) continue;
                _h.tap(c.x, c.y, _finger);
                acted = true;
            }
        }
        if (!acted) _h.frames(1);
    }
    return true;
}

}  // namespace lumo
