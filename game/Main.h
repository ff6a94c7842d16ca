#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/AppDelegate.h"
#include "game/AppSettings.h"
#include "game/manager/AppHost.h"
#include "game/util/SingletonOwner.h"

namespace eng {
class App;
struct AppOptions;
class BitmapData;
namespace classic {
class Bitmap;
}
}  // namespace eng

namespace lumosrv {
class Server;
}

namespace lumo {

class Game;
class PopMsg;
class PopLoading;

// The application: start-up, lifecycle, BACK key, and the system popups on the classic layer.
// Its settings (AppSettings) are what every other part reads.
class Main : public eng::AppDelegate, public AppSettings, public AppHost {
  public:
    // The stored device identity, in private storage.
    static constexpr const char* IDENTITY_FILE = "com.zem.lk.data1";

    Main();
    ~Main() override;

    void prepare(const eng::AppOptions& options) override;
    void start(eng::App& app) override;
    void deactivate() override;
    void activate() override;
    void back() override;
    // With --autoplay the game plays itself (AutoPlay) and the run ends after its dishes.
    bool drive(eng::App& app) override;
    std::vector<std::string> quitControls() const override;
    std::string carryOn(eng::App& app) override;

    void showPopup(const std::string& type, const std::string& data = "") override;
    void showLoading() override;
    void hideLoading() override;
    void setVisibleGame(bool visible) override;
    void touchableGame(bool enabled) override;
    void setAdid(const std::string& id);

    Game* game() const { return _game; }
    PopMsg* popMsg() const { return _popMsg; }
    PopLoading* popLoading() const { return _popLoading; }

    // --- start-up steps, public for tests ---
    static void setLocale(const std::string& localeId);
    // Reads the stored identity or makes and stores a new one.
    static void loadDeviceId();
    // "none" and up to 16 digits of a random fraction.
    static std::string generatedDeviceId(double fraction);
    // iOS forms by screen ratio H / W: splash name, design width, viewport origin.
    struct IosForm {
        const char* splash;
        int designWidth;
        int safeWidth;
    };
    static IosForm iosForm(int screenWidth, int screenHeight);

  private:
    // First, so it ends last: the managers go with the application, after everything of it that
    // may still call them.
    SingletonOwner _singletons;

    static void registerFonts();
    // The maker's server: --server, else the embedded one started here.
    void startServer();
    void startAfterSplash();
    void createScene();
    void buildRoot();
    void uploadPreloaded();
    void chkLoaded();
    void removeLogo();

    eng::App* _app = nullptr;
    Game* _game = nullptr;      // owned by the GPU stage; set once its screens are built
    Game* _building = nullptr;  // the root while its screens are being built
    PopMsg* _popMsg = nullptr;  // owned by the classic layer
    PopLoading* _popLoading = nullptr;
    eng::classic::Bitmap* _logo = nullptr;
    bool _splashTimeOk = false;
    int _idWaits = 0;
    std::shared_ptr<eng::BitmapData> _logoPixels;
#if LUMO_EMBEDDED_SERVER
    std::unique_ptr<lumosrv::Server> _server;  // the embedded server, when no --server
#endif
};

}  // namespace lumo
