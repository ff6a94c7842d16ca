/*
 * Answers extension calls by comparing the function name in turn, with the arguments read by
 * position. Calls that only do something return an empty text, the app checks return a flag, and
 * an unknown name returns the empty variant. The app checks and startApp share two static sets,
 * which outlive any one instance.
 */
#include "engine/services/DeviceServicesStandIn.h"

#include <cctype>
#include <cmath>

#include "engine/platform/Runtime.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/WebPage.h"
#endif
#include "engine/runner/Trace.h"
#include "engine/services/Toast.h"

namespace eng {

namespace {
// A missing argument or one of another type reads as an empty text, so call() needs no checks of
// its own.
std::string text(const std::vector<ExtensionValue>& args, size_t i) {
    if (i < args.size())
        if (auto* s = std::get_if<std::string>(&args[i])) return *s;
    return "";
}
}  // namespace

std::set<std::string>& DeviceServicesStandIn::installedApps() {
    static std::set<std::string> s;
    return s;
}

std::set<std::string>& DeviceServicesStandIn::runningApps() {
    static std::set<std::string> s;
    return s;
}

ExtensionValue DeviceServicesStandIn::call(const std::string& function,
                                           const std::vector<ExtensionValue>& args) {
    // Rounded to a whole number: 1.5 answers 2, 2.625 answers 3.
    if (function == "GetDp") return static_cast<int>(std::lround(Runtime::shared().density()));
    if (function == "ToastMsg") {
        Toast::shared().show(text(args, 0));
        return std::string();
    }
    if (function == "MediaScan") {
        Trace::emit("mediaScan", {{"file", text(args, 0)}});
#ifdef __EMSCRIPTEN__
        // A page's pictures are the player's downloads.
        WebPage::offerDownload(text(args, 0));
#endif
        return std::string();
    }
    if (function == "ShareImage") {
        // The title goes to the trace alone; the share itself gets the file, plus the subject and
        // content on a web page.
        Trace::emit("shareImage", {{"file", text(args, 0)},
                                   {"title", text(args, 1)},
                                   {"subject", text(args, 2)},
                                   {"content", text(args, 3)}});
#ifdef __EMSCRIPTEN__
        WebPage::share(text(args, 0), text(args, 2), text(args, 3));
#else
        // The desktop's handler for the file stands in for the share chooser.
        Runtime::shared().openFile(text(args, 0));
#endif
        return std::string();
    }
    // The remaining functions take a package name as their first argument.
    const std::string pkg = text(args, 0);
    if (function == "isInstalledApp") return installedApps().count(pkg) > 0;
    if (function == "isRunningApp") return runningApps().count(pkg) > 0;
    if (function == "startApp") {
        bool ok = installedApps().count(pkg) > 0;
        Trace::emit("startApp", {{"package", pkg}, {"ok", ok}});
        // A started app counts as running from here on, so isRunningApp then answers true; nothing
        // in call() takes it out again.
        if (ok) runningApps().insert(pkg);
        return ok;
    }
    return std::monostate{};
}

}  // namespace eng
