/*
 * Defines the ad-unit strings as constants from macros the build supplies; a macro left undefined
 * stops the compile here.
 */
#include "game/manager/AdMgrConst.h"

namespace lumo {

const char* const AdMgrConst::admob_id = LUMO_ADMOB_ID;
const char* const AdMgrConst::admob_full_id = LUMO_ADMOB_FULL_ID;
const char* const AdMgrConst::admob_exit_id = LUMO_ADMOB_EXIT_ID;
const char* const AdMgrConst::admob_ios_banner = LUMO_ADMOB_IOS_BANNER;
const char* const AdMgrConst::admob_ios_full = LUMO_ADMOB_IOS_FULL;

}  // namespace lumo
