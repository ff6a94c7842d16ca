/*
 * Steps the running app a frame at a time, feeds it touches and reads back what it shows and
 * records. Touch points arrive in stage units and are turned into window pixels, except in
 * tapWindow, which already gets pixels. Most input calls run a frame or two themselves, while
 * down, move and up leave the stepping to the caller. Lookups by name search the GPU stage through
 * the name index, or walk the classic layer's tree. Trace queries share a cache that is filed by
 * kind first and parsed only where a query needs it.
 */
#include "game/bot/GameDriver.h"

#include <chrono>
#include <sstream>

#include "engine/classic/Sprite.h"
#include "engine/classic/Stage.h"
#include "engine/display/NameIndex.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "engine/platform/App.h"
#include "engine/runner/Trace.h"
#include "game/Main.h"

namespace lumo {

GameDriver::GameDriver(eng::App& app, Main& main) : _app(&app), _main(&main) {}

void GameDriver::attach(eng::App& app, Main& main) {
    _app = &app;
    _main = &main;
}

void GameDriver::frames(int n) {
    for (int i = 0; i < n; ++i) {
        // Checked before the frame, so the frame that crosses the deadline still completes and the
        // next one throws.
        if (_deadline && _app->time() > *_deadline) throw PastDeadline();
        if (_app->runFrame()) continue;
        // Only the first failing frame is kept, so later calls don't shift the frame that ended()
        // reports.
        if (!_endFrame) _endFrame = _app->frameCount();
        if (_throwWhenEnded) throw ended("while stepping frames");
    }
}

void GameDriver::wait(double seconds) {
    const double start = _app->time();
    // The small slack ends the wait when the frame times add up to a hair under the target, where
    // rounding would otherwise cost one more frame.
    const double end = start + seconds - 1e-9;
    while (_app->time() < end) {
        // An ended app's clock stands still: the wait would never end.
        if (_endFrame) {
            std::ostringstream doing;
            doing << "during a wait of " << seconds << " s, " << _app->time() - start
                  << " s into it";
            throw ended(doing.str());
        }
        // With throwing switched off this returns quietly after the app's end, and the check above
        // stops the next round.
        frames(1);
    }
}

GameDriver::Ended GameDriver::ended(const std::string& doing) const {
    return Ended("the app quit at frame " + std::to_string(_endFrame.value_or(0)) + " (" + doing +
                 ")");
}

double GameDriver::time() const {
    return _app->time();
}

void GameDriver::down(int id, float x, float y) {
    auto w = _app->stageToWindow({x, y});
    _app->processTouch(id, eng::TouchPhase::Began, w.x, w.y);
}

void GameDriver::move(int id, float x, float y) {
    auto w = _app->stageToWindow({x, y});
    _app->processTouch(id, eng::TouchPhase::Moved, w.x, w.y);
}

void GameDriver::up(int id, float x, float y) {
    auto w = _app->stageToWindow({x, y});
    _app->processTouch(id, eng::TouchPhase::Ended, w.x, w.y);
}

void GameDriver::tap(float x, float y, int id) {
    down(id, x, y);
    frames(1);
    up(id, x, y);
    frames(1);
}

void GameDriver::drag(float x1, float y1, float x2, float y2, int steps, int id) {
    down(id, x1, y1);
    frames(1);
    // A drag from x 0 to 100 in 10 steps moves to 10, 20 and so on up to 100. The last move
    // already lands on the end point, so the release adds no distance. With 0 steps the loop is
    // skipped and nothing is divided by zero.
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        move(id, x1 + (x2 - x1) * t, y1 + (y2 - y1) * t);
        frames(1);
    }
    up(id, x2, y2);
    frames(1);
}

void GameDriver::tapWindow(float px, float py, int id) {
    _app->processTouch(id, eng::TouchPhase::Began, px, py);
    frames(1);
    _app->processTouch(id, eng::TouchPhase::Ended, px, py);
    frames(1);
}

void GameDriver::back() {
    _app->pressBack();
    frames(1);
}

void GameDriver::deactivate() {
    _app->setActive(false);
    frames(1);
}

void GameDriver::activate() {
    _app->setActive(true);
    frames(1);
}

std::vector<eng::DisplayObject*> GameDriver::findAll(const std::string& name) const {
    return eng::NameIndex::below(_app->stage(), name);
}

namespace {
// Whether obj is at or below `root` (below) and visible with every parent (the result), in one
// walk up.
bool shownBelow(const eng::DisplayObject& obj, const eng::DisplayObject& root, bool& below) {
    bool visible = true;
    below = false;
    // The walk goes on past `root` to the topmost parent, so a hidden parent above it counts too.
    // Starting at obj itself makes the root count as below itself.
    for (const eng::DisplayObject* o = &obj; o; o = o->parent()) {
        visible = visible && o->visible;
        below = below || o == &root;
    }
    return visible;
}
}  // namespace

eng::DisplayObject* GameDriver::find(const std::string& name) const {
    // The first of each kind in depth-first order, without ordering them all.
    const eng::DisplayObject& stage = _app->stage();
    eng::DisplayObject* firstShown = nullptr;
    eng::DisplayObject* first = nullptr;
    for (eng::DisplayObject* obj : eng::NameIndex::named(name)) {
        bool below = false;
        const bool visible = shownBelow(*obj, stage, below);
        // A named object that isn't attached under the stage can't be on screen, so it is passed
        // over even when it is visible.
        if (!below) continue;
        // The comparison makes the result independent of the order in which the index lists its
        // objects. With a hidden match early in the tree and a shown one later, `first` holds the
        // hidden one, `firstShown` the other, and the shown one is returned.
        if (!first || eng::NameIndex::precedes(*obj, *first)) first = obj;
        if (visible && (!firstShown || eng::NameIndex::precedes(*obj, *firstShown)))
            firstShown = obj;
    }
    return firstShown ? firstShown : first;
}

std::optional<eng::Rectangle> GameDriver::bounds(const std::string& name) const {
    auto* obj = find(name);
    if (!obj) return std::nullopt;
    return obj->getBounds(nullptr);
}

bool GameDriver::isShown(const eng::DisplayObject& obj) {
    for (const eng::DisplayObject* o = &obj; o; o = o->parent())
        if (!o->visible) return false;
    return true;
}

bool GameDriver::shown(const std::string& name) const {
    bool below = false;
    // Both tests are needed: a detached object can be visible with all its parents and still not
    // be on the stage.
    for (const eng::DisplayObject* obj : eng::NameIndex::named(name))
        if (shownBelow(*obj, _app->stage(), below) && below) return true;
    return false;
}

void GameDriver::tapOn(const std::string& name, int id) {
    auto r = bounds(name);
    if (!r) throw std::runtime_error("nothing named " + name + " on screen");
    tap(r->x + r->width / 2, r->y + r->height / 2, id);
}

namespace {
const eng::classic::DisplayObject* findClassic(const eng::classic::DisplayObject& obj,
                                               const std::string& name) {
    // A hidden object ends the search of its whole branch, so whatever is found has only visible
    // parents.
    if (!obj.visible) return nullptr;
    if (obj.name == name) return &obj;
    if (auto* sprite = dynamic_cast<const eng::classic::Sprite*>(&obj))
        for (const auto& child : sprite->children())
            if (auto* hit = findClassic(*child, name)) return hit;
    return nullptr;
}
}  // namespace

std::optional<eng::Rectangle> GameDriver::classicBounds(const std::string& name) const {
    const auto* obj = findClassic(_app->classicStage().root(), name);
    if (!obj) return std::nullopt;
    const eng::Rectangle local = obj->localBounds();
    // Mapping two opposite corners carries position and scale into the result. A 10 by 10 box
    // drawn at double size from (100, 50) gives corners (100, 50) and (120, 70), so 20 by 20.
    const eng::Point a = obj->localToGlobal({local.x, local.y});
    const eng::Point b = obj->localToGlobal({local.x + local.width, local.y + local.height});
    return eng::Rectangle{a.x, a.y, b.x - a.x, b.y - a.y};
}

void GameDriver::screenshotTo(const std::filesystem::path& path) const {
    _app->captureFrame().savePng(path.string());
}

void GameDriver::indexTrace() const {
    // Each recorded line is taken in once; fewer lines than read means recording started anew.
    const std::vector<std::string>& kinds = eng::Trace::recordedKinds();
    if (kinds.size() < _trace.size()) {
        _trace.clear();
        _parsed.clear();
        _byKind.clear();
    }
    // Must run before the resizes below, because the size of _trace is the number of lines already
    // filed. With 3 lines filed and 5 recorded, positions 3 and 4 are added.
    for (std::size_t i = _trace.size(); i < kinds.size(); ++i) _byKind[kinds[i]].push_back(i);
    _trace.resize(kinds.size());
    _parsed.resize(kinds.size());
}

// Needs indexTrace() first, so that position i exists in both caches. The returned reference holds
// only until the cache next grows or is cleared.
const nlohmann::json& GameDriver::traceLine(std::size_t i) const {
    if (!_parsed[i]) {
        _trace[i] = nlohmann::json::parse(eng::Trace::recorded()[i]);
        _parsed[i] = true;
    }
    return _trace[i];
}

const std::vector<nlohmann::json>& GameDriver::trace() const {
    indexTrace();
    for (std::size_t i = 0; i < _trace.size(); ++i) traceLine(i);
    return _trace;
}

std::vector<nlohmann::json> GameDriver::traceOf(const std::string& kind) const {
    // An empty object asks for no fields, so every line of the kind matches.
    return traceOf(kind, nlohmann::json::object());
}

std::vector<nlohmann::json> GameDriver::traceOf(const std::string& kind,
                                                const nlohmann::json& match) const {
    std::vector<nlohmann::json> out;
    eachTraced(kind, match, [&](const nlohmann::json& line) {
        out.push_back(line);
        return true;
    });
    return out;
}

std::size_t GameDriver::tracedCount(const std::string& kind, const nlohmann::json& match) const {
    if (match.empty()) {
        // Every line of the kind matches: counted by its index, nothing parsed.
        indexTrace();
        const auto lines = _byKind.find(kind);
        return lines == _byKind.end() ? 0 : lines->second.size();
    }
    std::size_t n = 0;
    // The comma expression counts the line and then yields true, which keeps the search going.
    eachTraced(kind, match, [&](const nlohmann::json&) { return ++n, true; });
    return n;
}

bool GameDriver::traced(const std::string& kind, const nlohmann::json& match) const {
    bool seen = false;
    // Yields false at the first match, so later lines are neither compared nor parsed.
    eachTraced(kind, match, [&](const nlohmann::json&) { return seen = true, false; });
    return seen;
}

void GameDriver::eachTraced(const std::string& kind, const nlohmann::json& match,
                            const std::function<bool(const nlohmann::json&)>& fn) const {
    indexTrace();
    const auto lines = _byKind.find(kind);
    if (lines == _byKind.end()) return;
    for (std::size_t i : lines->second) {
        const nlohmann::json& line = traceLine(i);
        bool all = true;
        // Stops at the first field that is missing or differs. Fields of the line that `match`
        // doesn't name are ignored, so {"step": "newer"} matches a line carrying other fields as
        // well.
        for (auto it = match.begin(); all && it != match.end(); ++it) {
            const auto field = line.find(it.key());
            all = field != line.end() && *field == it.value();
        }
        if (all && !fn(line)) return;
    }
}

void GameDriver::clearTrace() {
    eng::Trace::stopRecording();
    eng::Trace::startRecording();
    // Emptied here rather than left to indexTrace(), which notices a new recording only while it
    // is shorter than the lines already filed.
    _trace.clear();
    _parsed.clear();
    _byKind.clear();
}

Game* GameDriver::game() const {
    return _main->game();
}

void GameDriver::toTitle() {
    // Splash 0.4 s, fade 0.3 s, then the title drops for 1.5 s.
    wait(0.1 + 0.4 + 0.3 + 1.6);
    untilVersionChecked();
}

bool GameDriver::framesUntil(const std::function<bool()>& done, double realSeconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    // The state is tested before the clock, so one that holds already returns true without running
    // a frame.
    while (!done()) {
        // Without this an ended app would be stepped in vain until the wall-clock limit, since
        // frames() may ignore the end.
        if (_endFrame) throw ended("before the awaited state came");
        if (std::chrono::steady_clock::now() > end) return false;
        frames(1);
    }
    return true;
}

bool GameDriver::untilVersionChecked(double realSeconds) {
    return framesUntil(
        [this] {
            // Any of the three outcomes will do, a failure included. The whole recording is
            // searched, so a check answered earlier returns at once.
            for (const char* step : {"setUp", "newer", "failed"})
                if (traced("versionCheck", {{"step", step}})) return true;
            return false;
        },
        realSeconds);
}

void GameDriver::toCooking() {
    // Five tries have four gaps of 1 s between them, so the wait below outlasts the last try by
    // 0.2 s.
    tap(240, 450);
    // The start check tries five times, 1 s apart, when no ad is ready.
    wait(4.2);
}

}  // namespace lumo
