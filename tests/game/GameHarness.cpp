/*
 * Runs the real game headless inside the test process and takes it down again. Construction first
 * clears what outlives a single harness (assets, trace, open alert), then creates the app,
 * attaches the driver and starts the game. Destruction goes the other way and removes the storage
 * folder if it was made here.
 */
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

// The process id keeps parallel test processes apart and the counter keeps harnesses of one
// process apart. A folder left by an earlier process with the same id is emptied first.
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
    opts.server = options.server;
    if (options.storage.empty()) {
        _storage = freshStorage();
        _ownStorage = true;
    } else {
        _storage = options.storage;
    }
    opts.storage = _storage.string();
    // A static, so it holds the last harness's value until it is set here, before Main is
    // constructed.
    lumo::Main::PLATFORM = options.platform;
    // Textures of an earlier harness belong to its GL context; their decoded pixels serve again.
    lumo::Assets::keepDecodedPixels(true);
    lumo::Assets::resetForTests();
    eng::Trace::startRecording();
    // An alert an earlier run left open is not this run's.
    eng::NativeAlert::reset();
    _app = std::make_unique<eng::App>(opts);
    auto main = std::make_unique<lumo::Main>();
    // The driver must attach while main still owns the object; the move below leaves the pointer
    // null.
    attach(*_app, *main);
    _app->startDelegate(std::move(main));
}

GameHarness::~GameHarness() {
    // Textures belong to the app's GL context, so they are dropped while the app still exists.
    lumo::Assets::resetForTests();
    _app.reset();
    eng::Trace::stopRecording();
    if (_ownStorage) {
        // With an error code a failed removal is ignored; an exception leaving a destructor would
        // end the process.
        std::error_code ec;
        std::filesystem::remove_all(_storage, ec);
    }
}

std::filesystem::path GameHarness::screensDir() {
    const char* bin = std::getenv("LUMO_BINARY_DIR");
    std::filesystem::path dir = std::filesystem::path(bin ? bin : ".") / "screens";
    std::filesystem::create_directories(dir);
    return dir;
}

void GameHarness::screenshot(const std::string& fileName) const {
    screenshotTo(screensDir() / fileName);
}
