/*
 * Plays a cooking station with a single finger, finding tools and pictures by name and acting on
 * them through the GameDriver. A hold starts with a grab, goes on with relative moves and ends
 * with release(), and _finger and _holding carry its state between calls. Strokes are aimed by a
 * tool's pivot rather than by the point where the finger holds it. playBoard() ties this together:
 * each round it looks at the screen and picks one action, a cut, a tap, a peel or an idle frame.
 */
#include "game/bot/StationPlayer.h"

#include <cmath>
#include <stdexcept>

#include "engine/display/DisplayObject.h"
#include "engine/display/Stage.h"
#include "engine/platform/App.h"

namespace lumo {

namespace {

eng::Rectangle ownBounds(const eng::DisplayObject& obj) {
    // Measured in the object's own space, so its position and rotation on screen don't matter
    // until a point is mapped with localToGlobal.
    return obj.getBounds(&obj);
}

struct Pose {
    float x, y, rotation, alpha;
    bool operator==(const Pose&) const = default;
};

Pose poseOf(const eng::DisplayObject& obj) {
    return {obj.x, obj.y, obj.rotation, obj.alpha};
}

}  // namespace

std::string StationPlayer::underFinger(eng::Point point) const {
    eng::DisplayObject* hit = _h.app().stage().hitTest(point);
    return hit ? hit->name : std::string();
}

StationPlayer::StationPlayer(GameDriver& harness, int finger) : _h(harness), _id(finger) {}

void StationPlayer::startDish(int kind) {
    _h.toTitle();
    _h.toCooking();
    const std::string panel = "choicePanel" + std::to_string(kind);
    if (!waitUntil([&] { return _h.shown(panel); })) throw std::runtime_error("no " + panel);
    // A panel ignores touches in its first 0.5 s.
    _h.wait(0.6);
    _h.tapOn(panel);
}

bool StationPlayer::traced(const std::string& kind, const nlohmann::json& match) const {
    return _h.traced(kind, match);
}

// The driver's find falls back to hidden objects, so the result exists but need not be visible.
eng::DisplayObject& StationPlayer::object(const std::string& name) const {
    eng::DisplayObject* obj = _h.find(name);
    if (!obj) throw std::runtime_error("nothing named " + name + " on screen");
    return *obj;
}

eng::Point StationPlayer::onScreen(const std::string& name, eng::Point local) const {
    return object(name).localToGlobal(local);
}

eng::Point StationPlayer::hotSpot(const std::string& tool) const {
    const eng::DisplayObject& obj = object(tool);
    return obj.localToGlobal({obj.pivotX, obj.pivotY});
}

eng::Point StationPlayer::centre(const std::string& name) const {
    eng::Rectangle r = ownBounds(object(name));
    return onScreen(name, {r.x + r.width / 2, r.y + r.height / 2});
}

bool StationPlayer::waitUntil(const std::function<bool()>& done, double seconds) {
    const double end = _h.time() + seconds;
    // Tested before the time limit, so a condition that already holds costs no frame, and a limit
    // of 0 still gets one look.
    while (!done()) {
        if (_h.time() >= end) return false;
        _h.frames(1);
    }
    return true;
}

void StationPlayer::grab(const std::string& tool) {
    grab(tool, grip(tool, 0.5f));
}

eng::Point StationPlayer::grip(const std::string& tool, float along) const {
    const eng::Rectangle r = ownBounds(object(tool));
    // A fraction of the height on the tool's middle line. Asked for 0.8, the search tries 0.8,
    // 0.7, 0.9, 0.6 and so on, skips 1.0 as too near the end, and takes the first point where a
    // touch would hit the tool itself.
    auto at = [&](float k) { return eng::Point{r.x + r.width / 2, r.y + r.height * k}; };
    // Nearest first: a tool left at the screen's edge shows only part of itself.
    for (int tenth = 0; tenth <= 10; ++tenth)
        for (float k : {along - 0.1f * tenth, along + 0.1f * tenth})
            if (k >= 0.05f && k <= 0.95f && underFinger(onScreen(tool, at(k))) == tool)
                return at(k);
    return at(along);
}

void StationPlayer::grab(const std::string& tool, eng::Point local) {
    grabAt(onScreen(tool, local));
}

void StationPlayer::grabAt(eng::Point point) {
    // Letting go first keeps one finger id from going down twice without an up between.
    if (_holding) release();
    _finger = point;
    _h.down(_id, _finger.x, _finger.y);
    _h.frames(1);
    _holding = true;
}

void StationPlayer::moveBy(float dx, float dy) {
    _finger = _finger + eng::Point{dx, dy};
    _h.move(_id, _finger.x, _finger.y);
    _h.frames(1);
}

void StationPlayer::bringHotSpotTo(const std::string& tool, eng::Point target) {
    // The distance is taken once, before either move, and covered in two straight legs. From (100,
    // 200) to (130, 180) the finger goes 30 right, then 20 up, and a leg of zero spends no frame.
    eng::Point d = target - hotSpot(tool);
    if (d.x != 0) moveBy(d.x, 0);
    if (d.y != 0) moveBy(0, d.y);
}

void StationPlayer::release() {
    if (!_holding) return;
    _h.up(_id, _finger.x, _finger.y);
    _h.frames(1);
    _holding = false;
}

eng::Point StationPlayer::strokeDirection(const std::string& line) const {
    // Subtracting two mapped points cancels the line's position and leaves its rotation and scale.
    // Dividing by the length removes the scale, and a line scaled to nothing counts as pointing
    // straight down.
    eng::Point d = onScreen(line, {0, 1}) - onScreen(line, {0, 0});
    float len = d.length();
    return len > 0 ? d * (1 / len) : eng::Point{0, 1};
}

void StationPlayer::strokeAcross(const std::string& tool, const std::string& line) {
    grab(tool, grip(tool, 0.8f));
    // The strip a cut counts in is centred on the dashes, at the line's pivot.
    eng::Rectangle strip = ownBounds(object(line));
    eng::Point middle = onScreen(line, {object(line).pivotX, strip.y + strip.height / 2});
    eng::Point dir = strokeDirection(line);
    // Measured along the line from its middle, a knife that follows the finger has its hot spot at
    // -8, backs up to -12 and then sweeps 12 forward to end on the middle.
    bringHotSpotTo(tool, middle - dir * 8.0f);
    moveBy(dir * -4.0f);
    moveBy(dir * 12.0f);
    release();
}

void StationPlayer::tapHint(const std::string& hint, float above) {
    auto r = _h.bounds(hint);
    if (!r) throw std::runtime_error("no hint named " + hint);
    // Aims `above` units up from the hint's bottom edge: a hint at y 100, 40 high, is tapped at y
    // 128 when `above` is 12.
    _h.tap(r->x + r->width / 2, r->bottom() - above, _id);
}

bool StationPlayer::peelOver(const std::string& tool, const std::string& picture,
                             const std::function<bool()>& done) {
    auto area = _h.bounds(picture);
    if (!area) return false;
    grab(tool);
    // The blade is about 70 wide: columns 60 apart leave no gap.
    for (float x = area->x; x < area->right() + 30 && !done(); x += 60) {
        // The tool stays held between columns: it crosses sideways beyond the picture's lower
        // edge, then returns to the top in one move. A picture from x 100 to 300 gets columns at
        // 100, 160, 220 and 280.
        bringHotSpotTo(tool, {x, area->y - 12});
        for (float y = area->y - 12; y <= area->bottom() + 12 && !done(); y += 8) moveBy(0, 8);
    }
    release();
    return done();
}

bool StationPlayer::playBoard(const std::function<bool()>& done, double seconds) {
    const double end = _h.time() + seconds;
    std::string tapped;  // the picture the tap hint pointed at: tapped again while it takes taps
    eng::Point tapPoint;
    // Starts with alpha 0, which can't equal a knife that is fully opaque, so the first look never
    // counts as resting.
    Pose lastKnife{};
    while (!done()) {
        if (_h.time() >= end) return false;
        eng::DisplayObject* knife = _h.find("knife");
        eng::DisplayObject* line = _h.find("line");
        eng::DisplayObject* peeler = _h.find("peeler");
        // A person waits for the knife to come to rest before aiming.
        bool knifeResting = knife && poseOf(*knife) == lastKnife && knife->alpha >= 1;
        if (knife) lastKnife = poseOf(*knife);
        if (line && GameDriver::isShown(*line) && knifeResting && knife->touchable) {
            // Forgets the old tap point, so that a cut isn't followed by taps left over from an
            // earlier hint.
            tapped.clear();
            strokeAcross("knife", "line");
        } else if (_h.shown("touchArrow")) {
            auto r = _h.bounds("touchArrow");
            tapPoint = {r->x + r->width / 2, r->bottom() - 12};
            tapHint("touchArrow");
            // Remember what took the tap, to go on tapping it while it takes taps.
            eng::DisplayObject* hit = _h.app().stage().hitTest(tapPoint);
            // Looked up after the tap's frames have run, so it names what lies there now. With
            // nothing there the name is empty and the repeat branch stays off.
            tapped = hit ? hit->name : std::string();
        } else if (!tapped.empty() && underFinger(tapPoint) == tapped) {
            // Repeats only while the topmost object at that point still has the remembered name.
            _h.tap(tapPoint.x, tapPoint.y, _id);
        } else if (peeler && GameDriver::isShown(*peeler) && peeler->touchable &&
                   peeler->alpha >= 1 && _h.find("skinImg")->alpha >= 1) {
            tapped.clear();
            // The caller's test runs between strokes too, so it can look mid-peel.
            peelOver("peeler", "skinImg", [&] { return !peeler->touchable || done(); });
        } else {
            // Nothing can be done yet, but a frame must still pass, or neither the game nor the
            // time limit would advance.
            _h.frames(1);
        }
    }
    // Cuts and peels let go by themselves, so this matters only for a tool held since before the
    // call.
    release();
    return true;
}

}  // namespace lumo
