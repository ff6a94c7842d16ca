#pragma once

namespace eng {

// Whether this build can start threads: a web build without shared memory cannot, and runs its
// background jobs inline, when their result is first needed.
class WorkerThreads {
  public:
    static constexpr bool available() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
        return false;
#else
        return true;
#endif
    }
};

}  // namespace eng
