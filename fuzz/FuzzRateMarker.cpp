// The rate prompt's marker: whatever it holds (the game writes 00 01 '1'), it means "rated".
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/AppOptions.h"
#include "engine/platform/Runtime.h"
#include "game/objects/common/EndingScreen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Set up on the first input only; the process id in the folder name keeps parallel runs from
    // sharing a marker.
    static const bool configured = [] {
        eng::AppOptions options;
        options.headless = true;
        options.storage = (std::filesystem::temp_directory_path() /
                           ("lumo-fuzz-marker-" + std::to_string(getpid())))
                              .string();
        eng::Runtime::shared().configure(options);
        return true;
    }();
    (void)configured;
    auto& rt = eng::Runtime::shared();
    // A failed write aborts, so the check below cannot pass on a marker left by an earlier input.
    // An empty input must count as rated too.
    if (!rt.writeFile(lumo::EndingScreen::SCORE_FILE, std::vector<uint8_t>(data, data + size)))
        std::abort();
    if (!lumo::EndingScreen::rated()) std::abort();
    return 0;
}
