#pragma once

namespace eng {

// Wall-clock seconds since this process was launched (as the kernel counts it, so the loading of
// the program before main counts too; 10 ms steps). For start-up stamps, never for game logic.
class LaunchClock {
  public:
    static double seconds();
};

}  // namespace eng
