// Every test binary runs headless with dummy audio and finds the bundle it was built with, also
// when it is started by hand rather than through CTest.
#include <cstdlib>

namespace {

struct TestEnvironment {
    TestEnvironment() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("LUMO_DATA_DIR", LUMO_TEST_DATA_DIR, 0);
        setenv("LUMO_SOURCE_DIR", LUMO_TEST_SOURCE_DIR, 0);
        setenv("LUMO_BINARY_DIR", LUMO_TEST_BINARY_DIR, 0);
    }
};

const TestEnvironment environment;

}  // namespace

// Read by the leak checker before anything runs, also when a test binary is started by hand.
extern "C" const char* __lsan_default_options() {
    return LUMO_TEST_LSAN_OPTIONS;
}
