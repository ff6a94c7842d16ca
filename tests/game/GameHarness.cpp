#include "GameHarness.h"

#include <cstdlib>
#include <functional>
#include <stdexcept>

#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "engine/platform/App.h"
#include "engine/platform/AppOptions.h"
#include "engine/render/Painter.h"
#include "engine/runner/Trace.h"
#include "engine/services/NativeAlert.h"
#include "game/Assets.h"
#include "game/Main.h"
#include "game/manager/SoundMgr.h"

namespace {

void collect(eng::DisplayObject* obj, const std::string& name,
             std::vector<eng::DisplayObject*>& out) {
    if (!obj) return;
    if (obj->name == name) out.push_back(obj);
    if (auto* sprite = dynamic_cast<eng::Sprite*>(obj))
        for (const auto& child : sprite->children()) collect(child.get(), name, out);
}

std::filesystem::path freshStorage() {
    static int counter = 0;
    auto dir = std::filesystem::temp_directory_path() /
               ("lumo-harness-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace

GameHarness::GameHarness() : GameHarness(Options{}) {}

GameHarness::GameHarness(const Options& options) {
    eng::AppOptions opts;
    opts.headless = true;
    opts.seed = options.seed;
    opts.width = options.width;
    opts.height = options.height;
    opts.locale = options.locale;
    opts.platform = options.platform;
    opts.drawEveryFrame = options.drawEveryFrame;
    opts.finishFrames = options.finishFrames;
    opts.ads = options.ads;
    opts.offerwall = options.offerwall;
    if (options.storage.empty()) {
        _storage = freshStorage();
        _ownStorage = true;
    } else {
        _storage = options.storage;
    }
    opts.storage = _storage.string();
    lumo::Main::PLATFORM = options.platform;
    // Textures of an earlier harness belong to its GL context.
    lumo::Assets::resetForTests();
    eng::Trace::startRecording();
    // An alert an earlier run left open is not this run's.
    eng::NativeAlert::reset();
    _app = std::make_unique<eng::App>(opts);
    auto main = std::make_unique<lumo::Main>();
    _main = main.get();
    _app->startDelegate(std::move(main));
}

GameHarness::~GameHarness() {
    lumo::Assets::resetForTests();
    _app.reset();
    eng::Trace::stopRecording();
    if (_ownStorage) {
        std::error_code ec;
        std::filesystem::remove_all(_storage, ec);
    }
}

void GameHarness::frames(int n) {
    for (int i = 0; i < n; ++i) _app->runFrame();
}

void GameHarness::wait(double seconds) {
    const double end = _app->time() + seconds - 1e-9;
    while (_app->time() < end) _app->runFrame();
}

double GameHarness::time() const {
    return _app->time();
}

void GameHarness::down(int id, float x, float y) {
    auto w = _app->stageToWindow({x, y});
    _app->processTouch(id, eng::TouchPhase::Began, w.x, w.y);
}

void GameHarness::move(int id, float x, float y) {
    auto w = _app->stageToWindow({x, y});
    _app->processTouch(id, eng::TouchPhase::Moved, w.x, w.y);
}

void GameHarness::up(int id, float x, float y) {
    auto w = _app->stageToWindow({x, y});
    _app->processTouch(id, eng::TouchPhase::Ended, w.x, w.y);
}

void GameHarness::tap(float x, float y, int id) {
    down(id, x, y);
    frames(1);
    up(id, x, y);
    frames(1);
}

void GameHarness::drag(float x1, float y1, float x2, float y2, int steps, int id) {
    down(id, x1, y1);
    frames(1);
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        move(id, x1 + (x2 - x1) * t, y1 + (y2 - y1) * t);
        frames(1);
    }
    up(id, x2, y2);
    frames(1);
}

void GameHarness::tapWindow(float px, float py, int id) {
    _app->processTouch(id, eng::TouchPhase::Began, px, py);
    frames(1);
    _app->processTouch(id, eng::TouchPhase::Ended, px, py);
    frames(1);
}

void GameHarness::back() {
    _app->pressBack();
    frames(1);
}

void GameHarness::deactivate() {
    _app->setActive(false);
    frames(1);
}

void GameHarness::activate() {
    _app->setActive(true);
    frames(1);
}

std::vector<eng::DisplayObject*> GameHarness::findAll(const std::string& name) const {
    std::vector<eng::DisplayObject*> out;
    collect(&_app->stage(), name, out);
    return out;
}

eng::DisplayObject* GameHarness::find(const std::string& name) const {
    auto all = findAll(name);
    for (auto* obj : all)
        if (isShown(*obj)) return obj;
    return all.empty() ? nullptr : all.front();
}

std::optional<eng::Rectangle> GameHarness::bounds(const std::string& name) const {
    auto* obj = find(name);
    if (!obj) return std::nullopt;
    return obj->getBounds(nullptr);
}

bool GameHarness::isShown(const eng::DisplayObject& obj) {
    for (const eng::DisplayObject* o = &obj; o; o = o->parent())
        if (!o->visible) return false;
    return true;
}

bool GameHarness::shown(const std::string& name) const {
    for (auto* obj : findAll(name))
        if (isShown(*obj)) return true;
    return false;
}

void GameHarness::tapOn(const std::string& name, int id) {
    auto r = bounds(name);
    if (!r) throw std::runtime_error("nothing named " + name + " on screen");
    tap(r->x + r->width / 2, r->y + r->height / 2, id);
}

std::filesystem::path GameHarness::screensDir() {
    const char* bin = std::getenv("LUMO_BINARY_DIR");
    std::filesystem::path dir = std::filesystem::path(bin ? bin : ".") / "screens";
    std::filesystem::create_directories(dir);
    return dir;
}

void GameHarness::screenshot(const std::string& fileName) const {
    _app->captureFrame().savePng((screensDir() / fileName).string());
}

const std::vector<nlohmann::json>& GameHarness::trace() const {
    return eng::Trace::recorded();
}

std::vector<nlohmann::json> GameHarness::traceOf(const std::string& kind) const {
    return traceOf(kind, nlohmann::json::object());
}

std::vector<nlohmann::json> GameHarness::traceOf(const std::string& kind,
                                                 const nlohmann::json& match) const {
    std::vector<nlohmann::json> out;
    for (const auto& line : trace()) {
        if (line.value("kind", "") != kind) continue;
        bool all = true;
        for (auto it = match.begin(); it != match.end(); ++it)
            all = all && line.contains(it.key()) && line[it.key()] == it.value();
        if (all) out.push_back(line);
    }
    return out;
}

void GameHarness::clearTrace() {
    eng::Trace::stopRecording();
    eng::Trace::startRecording();
}

lumo::Game* GameHarness::game() const {
    return _main->game();
}

void GameHarness::toTitle() {
    // Splash 0.4 s, fade 0.3 s, then the title drops for 1.5 s.
    wait(0.1 + 0.4 + 0.3 + 1.6);
}

void GameHarness::toCooking() {
    tap(240, 450);
    // The start check tries five times, 1 s apart, when no ad is ready.
    wait(4.2);
}
