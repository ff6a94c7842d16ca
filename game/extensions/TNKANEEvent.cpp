/*
 * Tells whether a status code is one of the ten listed, comparing the text exactly, so a
 * difference in case makes it unknown.
 */
#include "game/extensions/TNKANEEvent.h"

namespace lumo {

bool TNKANEEvent::isKnownCode(const std::string& code) {
    for (const char* known : {TNK_FAIL_NO_AD, TNK_FAIL_NO_IMAGE, TNK_FAIL_TIMEOUT,
                              TNK_FAIL_CANCELED, TNK_FAIL_SYSTEM, TNK_FULL_ONCLOSE, TNK_FULL_ONLOAD,
                              TNK_VIDEO_ONLOAD, TNK_VIDEO_COMPLETED, TNK_VIDEO_ONCLOSE})
        if (code == known) return true;
    return false;
}

}  // namespace lumo
