/*
 * Plays random input into the App, drawn from a seeded generator. update runs once per frame: when
 * the previous event is over and the budget is not used up, planEvent draws a new one and files
 * its steps in _actions under the frames they are due, and update then plays the steps that have
 * come due. Points come from aim, which favours touchable areas of the scene and the classic
 * layer, and somewhere rejects those inside off-limits areas. All areas and points are in window
 * pixels.
 */
#include "engine/runner/Monkey.h"

#include <algorithm>
#include <cmath>

#include "engine/classic/Sprite.h"
#include "engine/classic/Stage.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "engine/platform/App.h"

namespace eng {

namespace {

// Fingers of the monkey; 0 stays the mouse's.
constexpr int kFirstFinger = 1;

// An object that is hidden or not touchable ends the descent, so its children are left out too. A
// container is listed as well as its children, which makes crowded places more likely to be hit.
void collect(App& app, const DisplayObject& o, std::vector<Rectangle>& out) {
    if (!o.visible || !o.touchable) return;
    const Rectangle b = o.getBounds(nullptr);
    if (b.width > 1 && b.height > 1) {
        // Bounds are in stage units here, so two opposite corners are converted to get the window
        // rectangle.
        const Point a = app.stageToWindow({b.x, b.y});
        const Point c = app.stageToWindow({b.x + b.width, b.y + b.height});
        out.push_back({a.x, a.y, c.x - a.x, c.y - a.y});
    }
    if (auto* sprite = dynamic_cast<const Sprite*>(&o))
        for (const auto& child : sprite->children()) collect(app, *child, out);
}

void collect(const classic::DisplayObject& o, std::vector<Rectangle>& out) {
    if (!o.visible || !o.mouseEnabled) return;
    // Classic objects are already placed in window pixels, so no stageToWindow is needed.
    const Rectangle b = o.globalMatrix().transformRect(o.localBounds());
    if (b.width > 1 && b.height > 1) out.push_back(b);
    if (auto* sprite = dynamic_cast<const classic::Sprite*>(&o))
        for (const auto& child : sprite->children()) collect(*child, out);
}

// Unlike collect, this keeps areas that are tiny or not touchable, since a point inside them is to
// be avoided all the same.
void collectNamed(App& app, const DisplayObject& o, const std::vector<std::string>& names,
                  std::vector<Rectangle>& out) {
    if (!o.visible) return;
    if (std::find(names.begin(), names.end(), o.name) != names.end()) {
        const Rectangle b = o.getBounds(nullptr);
        const Point a = app.stageToWindow({b.x, b.y});
        const Point c = app.stageToWindow({b.x + b.width, b.y + b.height});
        out.push_back({a.x, a.y, c.x - a.x, c.y - a.y});
    }
    if (auto* sprite = dynamic_cast<const Sprite*>(&o))
        for (const auto& child : sprite->children()) collectNamed(app, *child, names, out);
}

void collectNamed(const classic::DisplayObject& o, const std::vector<std::string>& names,
                  std::vector<Rectangle>& out) {
    if (!o.visible) return;
    if (std::find(names.begin(), names.end(), o.name) != names.end())
        out.push_back(o.globalMatrix().transformRect(o.localBounds()));
    if (auto* sprite = dynamic_cast<const classic::Sprite*>(&o))
        for (const auto& child : sprite->children()) collectNamed(*child, names, out);
}

bool inside(const Rectangle& r, Point p) {
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

}  // namespace

Monkey::Monkey(uint64_t seed, int events) : _seed(seed), _events(events), _rng(seed) {}

uint64_t Monkey::next() {
    return _rng();
}

int Monkey::below(int n) {
    // For n of 1 or less nothing is drawn, so the generator does not advance.
    return n <= 1 ? 0 : static_cast<int>(next() % static_cast<uint64_t>(n));
}

double Monkey::unit() {
    // Keeps the top 53 bits, as many as a double holds exactly, and scales them to 0 up to but not
    // including 1.
    return static_cast<double>(next() >> 11) * 0x1.0p-53;
}

void Monkey::at(uint64_t frame, Action action) {
    _actions.emplace(frame, std::move(action));
}

std::vector<Rectangle> Monkey::targets(App& app) const {
    std::vector<Rectangle> out;
    collect(app, app.stage(), out);
    collect(app.classicStage().root(), out);
    return out;
}

std::vector<Rectangle> Monkey::offLimits(App& app) const {
    std::vector<Rectangle> out;
    if (_offLimits.empty()) return out;
    collectNamed(app, app.stage(), _offLimits, out);
    collectNamed(app.classicStage().root(), _offLimits, out);
    return out;
}

Point Monkey::somewhere(App& app) {
    const std::vector<Rectangle> avoid = offLimits(app);
    auto allowed = [&](Point p) {
        return std::none_of(avoid.begin(), avoid.end(),
                            [&](const Rectangle& r) { return inside(r, p); });
    };
    // The draws go on until one lands outside; the same seed still gives the same points.
    Point p = aim(app);
    for (int tries = 0; tries < 100 && !allowed(p); ++tries) p = aim(app);
    // After 101 aims without success the window's corner is used, so the search cannot go on
    // forever when the off-limits areas cover everything.
    return allowed(p) ? p : Point{0, 0};
}

Point Monkey::aim(App& app) {
    const float w = static_cast<float>(app.framebufferWidth());
    const float h = static_cast<float>(app.framebufferHeight());
    const std::vector<Rectangle> touchable = targets(app);
    // Mostly what can be touched; now and then anywhere, edges and all.
    if (!touchable.empty() && below(100) < 75) {
        const Rectangle& r =
            touchable[static_cast<size_t>(below(static_cast<int>(touchable.size())))];
        const float x = r.x + static_cast<float>(unit()) * r.width;
        const float y = r.y + static_cast<float>(unit()) * r.height;
        // A target may reach past the window, so the point is pulled back to the nearest pixel
        // inside. clamp needs a framebuffer of at least 1 by 1.
        return {std::clamp(x, 0.f, w - 1), std::clamp(y, 0.f, h - 1)};
    }
    // Braces evaluate from left to right, so x is drawn before y; as function arguments the order
    // would be open and could differ between compilers.
    return {static_cast<float>(unit()) * w, static_cast<float>(unit()) * h};
}

// Takes frames + 2 frames in all. From x 100 to 200 with frames 4, it begins at start, moves to
// 125, 150, 175 and 200 on the next four, and ends on the fifth. With frames 0 it goes straight
// from began to ended. The steps copy their points, as they run long after this returns.
void Monkey::stroke(App&, int touchId, Point from, Point to, uint64_t start, int frames) {
    at(start, [=](App& a) { a.processTouch(touchId, TouchPhase::Began, from.x, from.y); });
    for (int i = 1; i <= frames; ++i) {
        const float k = static_cast<float>(i) / static_cast<float>(frames);
        const Point p{from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k};
        at(start + static_cast<uint64_t>(i),
           [=](App& a) { a.processTouch(touchId, TouchPhase::Moved, p.x, p.y); });
    }
    at(start + static_cast<uint64_t>(frames) + 1,
       [=](App& a) { a.processTouch(touchId, TouchPhase::Ended, to.x, to.y); });
}

void Monkey::planEvent(App& app) {
    ++_sent;
    const uint64_t now = _frame;
    // One draw picks the kind, and the width of each band is its share in percent: taps 30, drags
    // 25, idling 10. Moving one bound changes the share of the band after it as well.
    const int kind = below(100);
    const float w = static_cast<float>(app.framebufferWidth());
    const float h = static_cast<float>(app.framebufferHeight());
    if (kind < 30) {  // tap
        const Point p = somewhere(app);
        stroke(app, kFirstFinger, p, p, now, below(6));
    } else if (kind < 35) {  // long press
        const Point p = somewhere(app);
        stroke(app, kFirstFinger, p, p, now, 30 + below(120));
    } else if (kind < 60) {  // drag
        const Point from = somewhere(app);
        // Half the drags go to a fresh point, the others at most a quarter of the window away
        // along each axis.
        const Point to = below(2) ? somewhere(app)
                                  : Point{from.x + static_cast<float>(unit() - 0.5) * w * 0.5f,
                                          from.y + static_cast<float>(unit() - 0.5) * h * 0.5f};
        stroke(app, kFirstFinger, from, to, now, 8 + below(60));
    } else if (kind < 70) {  // flick: far in a few frames, possibly off the window
        const Point from = somewhere(app);
        const double angle = unit() * 6.283185307179586;
        const float len = static_cast<float>(0.3 + unit()) * h;
        const Point to{from.x + static_cast<float>(std::cos(angle)) * len,
                       from.y + static_cast<float>(std::sin(angle)) * len};
        stroke(app, kFirstFinger, from, to, now, 1 + below(4));
    } else if (kind < 80) {  // several fingers at once, staggered
        const int fingers = 2 + below(3);
        for (int f = 0; f < fingers; ++f) {
            const Point from = somewhere(app);
            // Two times in three the finger travels; otherwise it rests where it went down.
            const Point to = below(3) ? somewhere(app) : from;
            stroke(app, kFirstFinger + f, from, to, now + static_cast<uint64_t>(below(10)),
                   2 + below(40));
        }
    } else if (kind < 86) {
        at(now, [](App& a) { a.pressBack(); });
    } else if (kind < 90) {  // to the background and back
        at(now, [](App& a) { a.setActive(false); });
        // The added 1 puts the return at least one frame after the pause.
        at(now + 1 + static_cast<uint64_t>(below(120)), [](App& a) { a.setActive(true); });
    } else {  // idle, for animations and timers to run
        // The step does nothing itself, but its frame counts as the last one below and so holds
        // back the next event.
        at(now + static_cast<uint64_t>(below(240)), [](App&) {});
    }
    uint64_t last = now;
    if (!_actions.empty()) last = std::max(last, _actions.rbegin()->first);
    // Starts after the last planned step, so strokes of two events never overlap on one finger. A
    // tap at frame 100 with 3 moves ends at 104, and the next event comes at 105 to 124.
    _nextEvent = last + 1 + static_cast<uint64_t>(below(20));
}

void Monkey::update(App& app) {
    // Planning comes before playing, so the first step of a new event runs in this same frame.
    if (_frame >= _nextEvent && _sent < _events) planEvent(app);
    while (!_actions.empty() && _actions.begin()->first <= _frame) {
        // Moved out and erased before it runs, so the queue is already in order whatever the
        // action sets off in the app.
        Action action = std::move(_actions.begin()->second);
        _actions.erase(_actions.begin());
        action(app);
    }
    // Counts calls of update, not the app's own frames, so one call per frame is what keeps the
    // planned timing.
    ++_frame;
}

}  // namespace eng
