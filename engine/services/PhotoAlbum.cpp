/*
 * Writes the image bytes under a time-based name, traces the outcome and reports it before save()
 * returns.
 */
#include "engine/services/PhotoAlbum.h"

#include <filesystem>
#include <string>

#include "engine/platform/Runtime.h"
#include "engine/runner/Trace.h"

namespace eng {

void PhotoAlbum::save(const std::vector<uint8_t>& pngBytes, const Report& report) {
    namespace fs = std::filesystem;
    const long long ms = Runtime::shared().epochMilliseconds();
    const fs::path folder = Runtime::shared().picturesFolder();
    fs::path file;
    // Counts up from the current millisecond to a free name: if IMG_1000.png exists, IMG_1001.png
    // is tried next.
    for (long long n = ms;; ++n) {
        file = folder / ("IMG_" + std::to_string(n) + ".png");
        std::error_code ec;
        if (!fs::exists(file, ec)) break;
    }
    // Empty input counts as a failure and writes no file.
    const bool ok = !pngBytes.empty() && Runtime::shared().writeFile(file, pngBytes);
    Trace::emit("albumSave", {{"file", file.string()}, {"ok", ok}});
    if (report) report(ok);
}

}  // namespace eng
