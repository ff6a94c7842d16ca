#pragma once

#include <string>

namespace lumo {

// The application's settings, read by every room of the game. They live below `Main` so that the
// rooms `Main` owns can read them without reaching back up to it; `Main` inherits them, so
// `Main::LANG` and the rest still name them.
class AppSettings {
  public:
    static constexpr const char* ANDROID = "android";
    static constexpr const char* IOS = "ios";
    static constexpr const char* PC = "pc";

    static std::string DEVICE_ID;
    static std::string AD_ID;
    static std::string LANG;
    static const std::string GAME_ID;
    static const std::string APP_ID;
    static double GAME_VERSION;
    static const std::string GAME_PUB;
    static std::string PLATFORM;  // build setting; the desktop runner may pick the iOS forms
    static const bool debug;
    static const bool showStat;
    static const bool adFlag;
    static int SAFE_WIDTH;
};

}  // namespace lumo
