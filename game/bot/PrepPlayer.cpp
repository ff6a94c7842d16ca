/*
 * Plays a preparation scene with one finger: the scene number gives a station's name, its pictures
 * are looked up inside that station, and gestures on them run until the caller's test holds or the
 * game time is used up. playScene() is the way in; it waits for the station to show, then mixes,
 * rolls or taps the lever. Held gestures go through _hand, which keeps the finger's position,
 * while taps go straight to the driver under the same finger id, so a held tool must be released
 * before a tap.
 */
#include "game/bot/PrepPlayer.h"

#include <cmath>
#include <stdexcept>

#include "engine/display/DisplayObject.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "engine/platform/App.h"

namespace lumo {

PrepPlayer::PrepPlayer(GameDriver& harness, int finger)
    : _h(harness), _id(finger), _hand(harness, finger) {}

const char* PrepPlayer::stationName(int scene) {
    switch (scene) {
        case 3:
            return "menuObjDough";
        case 4:
            return "menuObjRollDough";
        case 5:
            return "menuObjNoodleMachine";
        case 12:
            return "menuObjMixMeat";
        default:
            throw std::runtime_error("scene " + std::to_string(scene) +
                                     " has no preparation station");
    }
}

// The cast gives null both for a missing name and for an object that is not a Sprite, so one test
// covers the two.
eng::Sprite& PrepPlayer::station(const std::string& name) const {
    auto* sprite = dynamic_cast<eng::Sprite*>(_h.find(name));
    if (!sprite) throw std::runtime_error("no station named " + name);
    return *sprite;
}

eng::DisplayObject& PrepPlayer::part(const std::string& stationName,
                                     const std::string& path) const {
    eng::Sprite* parent = &station(stationName);
    std::string rest = path;
    // For "bowlObj/wheat" the loop steps into bowlObj and leaves "wheat" for the lookup below.
    // Each step on the way must be a Sprite, the last may be any display object.
    for (size_t slash; (slash = rest.find('/')) != std::string::npos;
         rest = rest.substr(slash + 1)) {
        parent = dynamic_cast<eng::Sprite*>(parent->getChildByName(rest.substr(0, slash)));
        if (!parent) throw std::runtime_error("no " + path + " in " + stationName);
    }
    eng::DisplayObject* obj = parent->getChildByName(rest);
    if (!obj) throw std::runtime_error("no " + path + " in " + stationName);
    return *obj;
}

eng::Point PrepPlayer::onScreen(const eng::DisplayObject& obj, eng::Point local) const {
    return obj.localToGlobal(local);
}

eng::Point PrepPlayer::centre(const eng::DisplayObject& obj) const {
    eng::Rectangle r = obj.getBounds(nullptr);
    return {r.x + r.width / 2, r.y + r.height / 2};
}

eng::Point PrepPlayer::hotSpot(const eng::DisplayObject& tool) const {
    return tool.localToGlobal({tool.pivotX, tool.pivotY});
}

bool PrepPlayer::waitUntil(const std::function<bool()>& done, double seconds) {
    return _hand.waitUntil(done, seconds);
}

// The hit must be this very object; a hit on something over it, or on a child of it, counts as not
// reachable.
bool PrepPlayer::reachable(const eng::DisplayObject& obj, eng::Point local) const {
    return _h.app().stage().hitTest(onScreen(obj, local)) == &obj;
}

void PrepPlayer::tap(const eng::DisplayObject& obj) {
    eng::Point c = centre(obj);
    _h.tap(c.x, c.y, _id);
}

void PrepPlayer::grab(const eng::DisplayObject& obj, eng::Point local) {
    _hand.grabAt(onScreen(obj, local));
}

bool PrepPlayer::stir(const std::string& stationName, const std::function<bool()>& done,
                      double seconds) {
    eng::DisplayObject& whisk = part(stationName, "whisk");
    eng::DisplayObject& bowl = part(stationName, "bowlObj");
    grab(whisk, {50, 120});
    // Measured after the grab, since the frame it runs may already have moved the whisk.
    eng::Point to = centre(bowl) - hotSpot(whisk);
    moveBy(to.x, to.y);
    const double end = _h.time() + seconds;
    // A circle of 16 moves, 40 across: every move keeps the hot spot over the bowl.
    for (int step = 0; !done(); ++step) {
        // A whisk that stops taking touches ends the stirring early, and the finger is still
        // lifted below.
        if (_h.time() >= end || !whisk.touchable) break;
        const float a = static_cast<float>(step) * 2 * 3.14159265f / 16;
        // Each move is a step along the tangent, about 7.85 long: step 0 goes down, step 4 goes
        // left. Sixteen of them add up to nothing, so the circle does not drift. It starts on its
        // rim at the bowl's middle and reaches about 40 to the left.
        moveBy(-20 * std::sin(a) * 2 * 3.14159265f / 16, 20 * std::cos(a) * 2 * 3.14159265f / 16);
    }
    release();
    return done();
}

bool PrepPlayer::playMixing(const std::string& stationName, const std::function<bool()>& done,
                            double seconds) {
    const double end = _h.time() + seconds;
    eng::Sprite& s = station(stationName);
    eng::DisplayObject& whisk = part(stationName, "whisk");
    while (!done()) {
        if (_h.time() >= end) return false;
        if (whisk.visible && whisk.touchable) {
            // Gets only the time that is left, so the stirring and the taps share one limit.
            stir(stationName, done, end - _h.time());
            continue;
        }
        // The one item that takes touches now.
        bool tapped = false;
        for (const auto& child : s.children()) {
            if (child.get() != &whisk && child->visible && child->touchable &&
                child->name != "bowlObj") {
                tap(*child);
                tapped = true;
                // The tap has run frames that may have changed the child list, so the loop must
                // not go on over it.
                break;
            }
        }
        // Without this frame the clock would stand still and the loop would never reach its limit.
        if (!tapped) _h.frames(1);
    }
    return true;
}

// Moves 0 to 3 go down by 15 each and moves 4 to 7 come back up, so the bat stays within 60 of
// where it was grabbed.
bool PrepPlayer::playRolling(const std::function<bool()>& done, double seconds) {
    const std::string name = stationName(4);
    eng::DisplayObject& bat = part(name, "bat");
    const double end = _h.time() + seconds;
    grab(bat, {235, 45});
    // Strokes of 60 down and back up, in moves of 15.
    for (int move = 0; !done() && bat.touchable && _h.time() < end; ++move)
        moveBy(0, (move / 4) % 2 == 0 ? 15.f : -15.f);
    release();
    // The bat may stop taking touches before the test holds. If no time is left, the test is still
    // made once.
    return waitUntil(done, end - _h.time());
}

bool PrepPlayer::playScene(int scene, const std::function<bool()>& done, double seconds) {
    const std::string name = stationName(scene);
    // This wait has its own limit of 10 s, apart from `seconds`. A station that does not exist
    // throws instead of being waited for.
    if (!waitUntil([&] { return station(name).visible; })) return false;
    if (scene == 3 || scene == 12) return playMixing(name, done, seconds);
    if (scene == 4) {
        eng::DisplayObject& bat = part(name, "bat");
        // Tests the same point that playRolling() grabs, so the finger does not come down on
        // something lying over the bat.
        if (!waitUntil([&] { return reachable(bat, {235, 45}); })) return false;
        return playRolling(done, seconds);
    }
    // Only scene 5 gets here, as stationName() has thrown for unknown numbers.
    eng::DisplayObject& lever = part(name, "lever");
    if (!waitUntil([&] { return reachable(lever, {55, 55}); })) return false;
    tap(lever);
    return waitUntil(done, seconds);
}

}  // namespace lumo
