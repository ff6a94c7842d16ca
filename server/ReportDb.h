#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/ReportStore.h"

namespace lumosrv {

// The server's rows, written by one thread of its own that commits whatever the workers handed
// it meanwhile in one transaction: a commit per batch, not per row, and no lock held by a
// worker while the disk works. Each add waits for its row's commit and says whether it holds.
class ReportDb {
  public:
    using VersionCheck = ReportStore::VersionCheck;
    using Report = ReportStore::Report;
    using Click = ReportStore::Click;
    using Row = ReportStore::Row;

    struct Counts {
        uint64_t stored = 0;
        uint64_t lost = 0;  // rows whose commit failed
    };

    explicit ReportDb(std::unique_ptr<ReportStore> store);
    ~ReportDb();
    ReportDb(const ReportDb&) = delete;
    ReportDb& operator=(const ReportDb&) = delete;

    // True once the row is committed; false (with the reason in lastError) when it is not.
    bool add(Row row);
    Counts counts() const { return {_stored.load(), _lost.load()}; }
    std::string lastError() const;

  private:
    struct Pending {
        Row row;
        bool done = false;
        bool ok = false;
    };
    void writeLoop();

    std::unique_ptr<ReportStore> _store;
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _committed;
    std::vector<Pending*> _queue;
    bool _closing = false;
    std::string _lastError;
    std::atomic<uint64_t> _stored = 0, _lost = 0;
    std::thread _writer;
};

}  // namespace lumosrv
