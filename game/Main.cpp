#include "game/Main.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

#include "engine/animation/Juggler.h"
#include "engine/classic/Bitmap.h"
#include "engine/classic/Stage.h"
#include "engine/core/NumberText.h"
#include "engine/core/Random.h"
#include "engine/display/Stage.h"
#include "engine/platform/App.h"
#include "engine/platform/LaunchClock.h"
#include "engine/platform/Runtime.h"
#include "engine/runner/Trace.h"
#include "engine/services/AdIdStandIn.h"
#include "engine/services/DeviceIdStandIn.h"
#include "engine/services/ExtensionRegistry.h"
#include "engine/text/FontRegistry.h"
#include "game/AssetEmbeds_1x.h"
#include "game/Assets.h"
#include "game/Game.h"
#include "game/bot/AutoPlay.h"
#include "game/manager/AdMgr.h"
#include "game/manager/SoundMgr.h"
#include "game/net/ConnectMgr.h"
#include "game/ui/PopExit.h"
#include "game/ui/PopLoading.h"
#include "game/ui/PopMsg.h"
#if LUMO_EMBEDDED_SERVER
#include "server/Server.h"
#endif

namespace lumo {

namespace {

constexpr const char* kRecordHeader = "lumo-identity 1";

// Windowed runs stamp each step with the wall clock since launch too, so the start-up can be
// measured; headless traces stay the same from run to run.
void startupStep(eng::TraceValue fields) {
    const eng::App* app = eng::App::current();
    if (app && !app->options().headless) fields.set("wall", eng::LaunchClock::seconds());
    eng::Trace::emit("startup", fields);
}

void step(const char* name) {
    startupStep({{"step", name}});
}

// Our record: a header line, then "id " and the identity. Anything else is unreadable.
std::optional<std::string> parseIdentity(const std::string& text) {
    const std::string head = std::string(kRecordHeader) + "\nid ";
    if (text.compare(0, head.size(), head) != 0) return std::nullopt;
    std::string id = text.substr(head.size());
    if (!id.empty() && id.back() == '\n') id.pop_back();
    if (id.empty() || id.size() > 64) return std::nullopt;
    for (char c : id)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e)
            return std::nullopt;
    return id;
}

double versionNumber(const std::string& text) {
    // "1.3.0" reads as 1.3, as a decimal the server can compare.
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    return end == text.c_str() ? 1.0 : v;
}

}  // namespace

Main::Main() = default;

Main::~Main() {
    SoundMgr::getInstance().finishDecoding();
    ConnectMgr::getInstance().release(this);
}

void Main::startServer() {
    auto& rt = eng::Runtime::shared();
    if (!rt.serverUrl().empty()) {
        ConnectMgr::baseUrl() = rt.serverUrl();
        return;
    }
#if LUMO_EMBEDDED_SERVER
    // The game's own server on a free loopback port, answering from the default content.
    lumosrv::ServerOptions options;
    options.content = lumosrv::Server::defaultContent(AssetEmbeds_1x::dataDir());
    options.db = rt.privateStorage() / "lumo-server.db";
    try {
        try {
            _server = std::make_unique<lumosrv::Server>(options);
        } catch (const std::exception& e) {
            // The maker's server keeps its records apart from the game's storage: a private
            // folder that cannot hold them must not fail the version check.
            std::printf("[Main] server records kept in memory: %s\n", e.what());
            options.db = ":memory:";
            _server = std::make_unique<lumosrv::Server>(options);
        }
        _server->start();
        ConnectMgr::baseUrl() = _server->baseUrl();
    } catch (const std::exception& e) {
        // No server: the version check fails as an unreachable one would.
        std::printf("[Main] cannot start the embedded server: %s\n", e.what());
        _server.reset();
        ConnectMgr::baseUrl() = "";
    }
    eng::Trace::emit("server", {{"url", ConnectMgr::baseUrl()}, {"embedded", true}});
#else
    // No server of its own here: the version check fails as an unreachable one would.
    ConnectMgr::baseUrl() = "";
    eng::Trace::emit("server", {{"url", ""}, {"embedded", false}});
#endif
}

std::string Main::generatedDeviceId(double fraction) {
    const std::string text = eng::NumberText::fixed(fraction);
    std::string digits = text.rfind("0.", 0) == 0 ? text.substr(2) : "";
    if (digits.size() > 16) digits.resize(16);
    return "none" + digits;
}

void Main::loadDeviceId() {
    auto& rt = eng::Runtime::shared();
    if (rt.fileExists(IDENTITY_FILE)) {
        if (auto text = rt.readText(IDENTITY_FILE))
            if (auto id = parseIdentity(*text)) {
                DEVICE_ID = *id;
                return;
            }
        // Present but unreadable: a new identity replaces it below.
        std::printf("[Main] stored identity unreadable, making a new one\n");
    }
    auto answer = eng::DeviceIdStandIn::getDeviceId();
    if (!answer || answer->empty() || *answer == "0")
        DEVICE_ID = generatedDeviceId(eng::Random::shared().next());
    else
        DEVICE_ID = *answer;
    // A failed write is ignored: the identity serves this run and is made again next time.
    rt.writeText(IDENTITY_FILE, std::string(kRecordHeader) + "\nid " + DEVICE_ID + "\n");
}

void Main::setLocale(const std::string& localeId) {
    LANG = localeId.find("ko") != std::string::npos ? "ko" : "en";
}

Main::IosForm Main::iosForm(int w, int h) {
    // Compare h / w with 1.5 exactly, in integers.
    const long long lhs = 2LL * h, rhs = 3LL * w;
    if (lhs > rhs) return {"logo169", 480, 0};
    if (lhs < rhs) return {"logo43", 600, 60};
    return {"logo32", 532, 26};
}

void Main::registerFonts() {
    auto path = [](const char* name) -> std::string {
        try {
            auto obj = Assets::create(name);
            if (auto* p = std::get_if<std::string>(&obj)) return *p;
        } catch (const std::exception& e) {
            Assets::reportMissing(e.what());
        }
        return "";
    };
    const std::string regular = path("Verdana"), bold = path("GodoB");
    if (!regular.empty()) eng::FontRegistry::registerFont("Verdana", regular);
    if (!bold.empty()) {
        // The packed bold face serves "Verdana" in bold too, rather than an emboldened regular.
        eng::FontRegistry::registerFont("Verdana", bold, true);
        eng::FontRegistry::registerFont("GodoB", bold);
        eng::FontRegistry::registerFont("GodoB", bold, true);
    }
}

void Main::prepare(const eng::AppOptions& options) {
    // What the splash and the popups show before the first frame decodes while the window is
    // being made.
    std::vector<std::string> names = {
        options.platform == IOS ? iosForm(options.windowWidth(), options.windowHeight()).splash
                                : "logo",
        "PopBg",
        "OkBtn0",
        "OkBtn1",
        "exitBg0004",
        "exitBg0005",
        "exitTitle0000",
        "exitTitle0001",
        "exitOk0000",
        "exitOk0001",
        "exitCancel0000",
        "exitCancel0001"};
    char frame[32];
    for (int i = 0; i < 8; ++i) {
        std::snprintf(frame, sizeof frame, "LoadingImg%04d", i);
        names.push_back(frame);
    }
    Assets::preloadBitmaps(names);
}

void Main::start(eng::App& app) {
    _app = &app;
    const int W = app.framebufferWidth();
    const int H = app.framebufferHeight();
    auto& rt = eng::Runtime::shared();
    if (rt.platform() == IOS) PLATFORM = IOS;
    eng::ExtensionRegistry::registerDesktopStandIns();
    registerFonts();
    if (showStat) app.setStatsShown(true);

    GAME_VERSION = versionNumber(eng::Runtime::versionNumber());
    step("version");
    if (debug) {
        DEVICE_ID = "test111111";
        AD_ID = "test_adid";
    } else {
        if (PLATFORM == ANDROID) loadDeviceId();
        step("deviceId");
        AD_ID.clear();  // until this run's answer comes
        eng::AdIdStandIn::request([this](const std::string& id) { setAdid(id); });
        step("adIdRequested");
        AdMgr::getInstance().preLoad();
        step("adPreload");
    }
    setLocale(rt.defaultLocale());
    step("locale");

    auto& layer = app.classicStage().root();
    _popMsg = layer.addChild(std::make_unique<PopMsg>(this, W));
    _popMsg->setPosition(std::floor(0.5f * W), std::floor(0.45f * H));
    _popMsg->visible = false;
    _popLoading = layer.addChild(std::make_unique<PopLoading>(W, H));
    _popLoading->setPosition(std::floor(0.5f * W), std::floor(0.5f * H));
    _popLoading->visible = false;
    step("popups");

    const char* splash = PLATFORM == IOS ? iosForm(W, H).splash : "logo";
    // A copy of its own, not the catalog's cached one, so that its pixels go with the splash.
    _logoPixels = Assets::takeBitmap(splash);
    auto logo = std::make_unique<eng::classic::Bitmap>(_logoPixels, true);
    logo->name = "logo";
    if (_logoPixels && !_logoPixels->empty()) {
        logo->scaleX = static_cast<float>(W) / _logoPixels->width();
        logo->scaleY = static_cast<float>(H) / _logoPixels->height();
    }
    _logo = layer.addChild(std::move(logo));
    _splashTimeOk = false;
    eng::Juggler::main().delayCall(*this, 0.4, [this] { _splashTimeOk = true; });
    startupStep({{"step", "splash"}, {"image", splash}});
    eng::Juggler::main().delayCall(*this, 0.1, [this] { createScene(); });
    // The rest of the start-up waits until the splash is on the screen, so that it comes first.
    app.afterPresent(*this, [this] { startAfterSplash(); });
}

void Main::startAfterSplash() {
    if (!_app->options().headless) step("splashShown");
    // The version check, the server's first use, starts with the splash's fade.
    startServer();
    const int W = _app->framebufferWidth();
    const int H = _app->framebufferHeight();
    if (PLATFORM == ANDROID) {
        auto* exit = _app->classicStage().root().addChild(PopExit::takeInstance());
        exit->setPosition(std::floor(0.5f * W), std::floor(0.5f * H));
        exit->setMain(this);
    }

    SoundMgr::getInstance().init();
    step("sound");
    Assets::setContentScaleFactor(1);
    // The atlases decode on workers while the splash stands, the title's first, so that no
    // first draw waits for them. Runs that draw nothing decode only what a capture draws.
    if (!_app->options().headless || _app->options().drawEveryFrame)
        Assets::preloadTextures({"AtlasTextureBg", "AtlasTextureCommons", "AtlasTextureGameChar",
                                 "AtlasTextureGame1", "AtlasTextureGame2", "AtlasTextureGame3",
                                 "AtlasTextureGameDeco", "AtlasTextureGameIcon", "AdfreeTexture"});
}

void Main::createScene() {
    const int W = _app->framebufferWidth();
    const int H = _app->framebufferHeight();
    const bool autoProfile = W > 2048 || H > 2048;
    int designWidth = 480;
    SAFE_WIDTH = 0;
    if (PLATFORM == IOS) {
        auto form = iosForm(W, H);
        designWidth = form.designWidth;
        SAFE_WIDTH = form.safeWidth;
    }
    eng::Stage& stage = _app->stage();
    stage.setStageSize(static_cast<float>(designWidth), 800);
    stage.setViewport(
        {static_cast<float>(SAFE_WIDTH), 0, static_cast<float>(W), static_cast<float>(H)});
    eng::Runtime::shared().keepScreenAwake(true);
    startupStep({{"step", "scene"},
                 {"profile", autoProfile ? "auto" : "default"},
                 {"stageWidth", designWidth},
                 {"viewportX", SAFE_WIDTH}});
    _building = stage.addChild(std::make_unique<Game>());
    buildRoot();
    chkLoaded();
}

void Main::buildRoot() {
    // A piece of the screens a frame, so that building them stalls none of the splash's frames.
    if (_building->buildStep()) {
        eng::Juggler::main().delayCall(*this, 0, [this] { buildRoot(); });
        return;
    }
    _game = std::exchange(_building, nullptr);
    _game->setMain(this);
    step("root");
    // One thing a frame after the root's last piece: the jingle's decode starts (a window's title
    // plays it on its first frame), then the atlases go to the GPU.
    eng::Juggler::main().delayCall(*this, 0, [this] {
        if (!_app->options().headless) SoundMgr::getInstance().decodeAhead();
        eng::Juggler::main().delayCall(*this, 0, [this] { uploadPreloaded(); });
    });
}

void Main::uploadPreloaded() {
    // The rest of the splash's frames put the decoded atlases on the GPU, a part a frame.
    if (Assets::uploadPreloadedPart())
        eng::Juggler::main().delayCall(*this, 0, [this] { uploadPreloaded(); });
}

void Main::chkLoaded() {
    // iOS takes its identity from the advertising id; wait for it, but not for ever.
    const bool waitForId = PLATFORM == IOS && DEVICE_ID.empty() && _idWaits < 30;
    if (!_splashTimeOk || waitForId || !_game) {
        if (waitForId) ++_idWaits;
        eng::Juggler::main().delayCall(*this, 0.1, [this] { chkLoaded(); });
        return;
    }
    step("splashFade");
    if (_logo) {
        _logo->tweenColorTransform(eng::classic::ColorTransform::tint(0xFFFFFF, 1), 0.3);
    }
    eng::Juggler::main().delayCall(*this, 0.3, [this] { removeLogo(); });
    ConnectMgr::getInstance().chkVersion();
}

void Main::removeLogo() {
    if (_logo) {
        auto gone = _app->classicStage().root().removeChild(_logo);
        _logo = nullptr;
    }
    _logoPixels.reset();
    step("title");
    if (_game) _game->init();
}

void Main::deactivate() {
    eng::Runtime::shared().keepScreenAwake(false);
    if (_game) _game->pauseGame();
    if (PLATFORM == ANDROID && _app) _app->setSceneRunning(false);
}

void Main::activate() {
    if (PLATFORM == ANDROID && _app) _app->setSceneRunning(true);
    eng::Runtime::shared().keepScreenAwake(true);
    if (_game) _game->continueGame();
    AdMgr::getInstance().activeAdZem();
}

void Main::back() {
    AdMgr::getInstance().showExit();
}

bool Main::drive(eng::App& app) {
    if (app.options().autoplay.empty()) return false;
    AutoPlay::run(app, *this, app.options());
    return true;
}

std::vector<std::string> Main::quitControls() const {
    return {"exitOk", PopMsg::QUIT_OK};
}

std::string Main::carryOn(eng::App& app) {
    // Seeds take both dishes in turn when the bot has to choose one.
    const int kind = static_cast<int>(app.options().seed.value_or(0) % 2);
    eng::Trace::startRecording();
    std::string stuck = AutoPlay::judge(app, *this, kind);
    eng::Trace::stopRecording();
    return stuck;
}

void Main::showPopup(const std::string& type, const std::string& /*data*/) {
    if (_popMsg) _popMsg->init(type);
}

void Main::showLoading() {
    if (_popLoading) _popLoading->init();
}

void Main::hideLoading() {
    if (_popLoading) _popLoading->destroy();
}

void Main::setVisibleGame(bool visible) {
    if (_game) _game->visible = visible;
}

void Main::touchableGame(bool enabled) {
    if (_game) _game->touchable = enabled;
}

void Main::setAdid(const std::string& id) {
    AD_ID = id;
    if (PLATFORM == IOS) DEVICE_ID = id;
    eng::Trace::emit("adId", {{"id", id}});
}

}  // namespace lumo
