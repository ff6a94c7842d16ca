#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace eng {

// Watches the main loop from a thread of its own: when one frame takes longer than `limit` of
// wall time, it calls `onHang` there (which is expected to end the process), since a frozen loop
// can report nothing itself.
class FrameWatchdog {
  public:
    FrameWatchdog(std::chrono::milliseconds limit, std::function<void(uint64_t frame)> onHang);
    ~FrameWatchdog();
    FrameWatchdog(const FrameWatchdog&) = delete;
    FrameWatchdog& operator=(const FrameWatchdog&) = delete;

    // A frame starts now.
    void beat(uint64_t frame);

  private:
    void watch();

    std::chrono::milliseconds _limit;
    std::function<void(uint64_t)> _onHang;
    std::atomic<uint64_t> _frame{0};
    std::atomic<int64_t> _beatNanos;
    std::mutex _mutex;
    std::condition_variable _wake;
    bool _stop = false;
    std::thread _thread;
};

}  // namespace eng
