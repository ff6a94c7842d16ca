#pragma once

namespace eng {

// Keeps the GL driver's module loaded to the end of the process in leak-checked builds (a no-op
// elsewhere). The leak checker scans a library's memory only while the library is loaded; Mesa
// unloads its driver when the display ends and leaves the driver's one-time allocations behind,
// which would then be reported as leaks of no known module. Kept loaded they stay reachable, and
// what the driver really loses is still reported, under its name.
struct GlDriverPin {
    // Call once a GL context is current.
    static void keepLoaded();
};

}  // namespace eng
