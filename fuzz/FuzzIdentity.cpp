// The stored identity file, read at start-up: any content yields a usable identity.
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/AppOptions.h"
#include "engine/platform/Runtime.h"
#include "game/Main.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Set up on the first input only; the process id in the folder name keeps parallel runs apart.
    static const bool configured = [] {
        eng::AppOptions options;
        options.headless = true;
        options.storage = (std::filesystem::temp_directory_path() /
                           ("lumo-fuzz-identity-" + std::to_string(getpid())))
                              .string();
        eng::Runtime::shared().configure(options);
        return true;
    }();
    (void)configured;
    auto& rt = eng::Runtime::shared();
    rt.writeFile(lumo::Main::IDENTITY_FILE, std::vector<uint8_t>(data, data + size));
    lumo::Main::loadDeviceId();
    // The identity is loaded back through the game's own loader, and an empty one aborts, which
    // the fuzzer records as a finding for this input.
    if (lumo::Main::DEVICE_ID.empty()) std::abort();
    return 0;
}
