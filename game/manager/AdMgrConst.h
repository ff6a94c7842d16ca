#pragma once

namespace lumo {

// The ad-unit settings, given by the build (LUMO_ADMOB_* in CMake).
struct AdMgrConst {
    static const char* const admob_id;          // Android banner
    static const char* const admob_full_id;     // Android interstitial
    static const char* const admob_exit_id;     // Android medium rectangle of the exit popup
    static const char* const admob_ios_banner;  // iOS banner
    static const char* const admob_ios_full;    // iOS interstitial
};

}  // namespace lumo
