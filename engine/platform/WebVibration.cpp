/*
 * Passes a pulse's length to WebPage::vibrate and ignores its strength.
 */
#include "engine/platform/WebVibration.h"

#include "engine/platform/WebPage.h"

namespace eng {

void WebVibration::pulse(double seconds, float /*strength*/) {
    WebPage::vibrate(seconds);
}

}  // namespace eng
