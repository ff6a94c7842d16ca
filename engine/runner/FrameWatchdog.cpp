/*
 * A thread started by the constructor compares the age of the last beat with the limit. The two
 * sides share atomics, so beat takes no lock, and watching ends after one onHang call.
 */
#include "engine/runner/FrameWatchdog.h"

#include <algorithm>

namespace eng {

namespace {

int64_t nowNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

FrameWatchdog::FrameWatchdog(std::chrono::milliseconds limit,
                             std::function<void(uint64_t frame)> onHang)
    : _limit(limit), _onHang(std::move(onHang)), _beatNanos(nowNanos()) {
    _thread = std::thread([this] { watch(); });
}

FrameWatchdog::~FrameWatchdog() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Set under the mutex, or the notify could fall between the thread's test and its wait,
        // and join would sit out another tick.
        _stop = true;
    }
    _wake.notify_all();
    _thread.join();
}

void FrameWatchdog::beat(uint64_t frame) {
    _frame.store(frame);
    _beatNanos.store(nowNanos());
}

void FrameWatchdog::watch() {
    std::unique_lock<std::mutex> lock(_mutex);
    // A limit of 5000 ms is tested about every 500 ms.
    const auto tick = std::max(std::chrono::milliseconds(10), _limit / 10);
    while (!_wake.wait_for(lock, tick, [this] { return _stop; })) {
        if (nowNanos() - _beatNanos.load() > std::chrono::nanoseconds(_limit).count()) {
            _onHang(_frame.load());
            return;
        }
    }
}

}  // namespace eng
