#pragma once

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "server/ReportStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace lumosrv {

// The embedded default: one SQLite file in WAL mode with synchronous=NORMAL, so that a commit
// costs no fsync (a power cut may lose the last commits; a crashed process loses none), and
// checkpoints made twice a second by a thread of their own.
class SqliteStore : public ReportStore {
  public:
    SqliteStore(const std::filesystem::path& file, long long maxBytes);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    bool store(const std::vector<const Row*>& rows) override;
    std::string error() const override { return _error; }

  private:
    void close();
    void checkpointLoop();
    void exec(const char* sql);
    bool insert(const Row& row);
    bool step(sqlite3_stmt* stmt);
    sqlite3* _db = nullptr;
    sqlite3_stmt* _versionCheck = nullptr;
    sqlite3_stmt* _report = nullptr;
    sqlite3_stmt* _click = nullptr;
    std::string _error;
    sqlite3* _checkpointDb = nullptr;
    std::thread _checkpointer;
    std::mutex _stopMutex;
    std::condition_variable _stopped;
    bool _stopping = false;
};

}  // namespace lumosrv
