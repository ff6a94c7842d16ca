/*
 * Defines the static settings shared across the game, giving the platform, debug, stat and ad-flag
 * ones a fallback for builds that define no macro of their own; those not const can still be
 * reassigned at run time.
 */
#include "game/AppSettings.h"

#ifndef LUMO_PLATFORM
#define LUMO_PLATFORM "android"
#endif
#ifndef LUMO_DEBUG
#define LUMO_DEBUG 0
#endif
#ifndef LUMO_SHOW_STAT
#define LUMO_SHOW_STAT 0
#endif
#ifndef LUMO_AD_FLAG
#define LUMO_AD_FLAG 1
#endif

namespace lumo {

std::string AppSettings::DEVICE_ID;
std::string AppSettings::AD_ID;
std::string AppSettings::LANG = "en";
const std::string AppSettings::GAME_ID = "M0417";
const std::string AppSettings::APP_ID = "air.com.zem.LumoKitchen";
double AppSettings::GAME_VERSION = 1;
const std::string AppSettings::GAME_PUB = "ZEM";
std::string AppSettings::PLATFORM = LUMO_PLATFORM;
const bool AppSettings::debug = LUMO_DEBUG;
const bool AppSettings::showStat = LUMO_SHOW_STAT;
const bool AppSettings::adFlag = LUMO_AD_FLAG;
int AppSettings::SAFE_WIDTH = 0;

}  // namespace lumo
