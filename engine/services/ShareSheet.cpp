/*
 * Turns a share request into a trace entry and an on-screen notice; of the picture only the size
 * is used.
 */
#include "engine/services/ShareSheet.h"

#include "engine/platform/Runtime.h"
#include "engine/runner/Trace.h"
#include "engine/services/Toast.h"

namespace eng {

void ShareSheet::share(const std::string& service, const std::string& message,
                       const BitmapData& image, const std::string& url) {
    Trace::emit("shareSheet", {{"service", service},
                               {"message", message},
                               {"url", url},
                               {"width", image.width()},
                               {"height", image.height()}});
    // No separator is added between message and link.
    if (!Runtime::shared().headless()) Toast::shared().show(message + url);
}

}  // namespace eng
