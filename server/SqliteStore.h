#pragma once

#include <filesystem>
#include <string>

#include "server/ReportStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace lumosrv {

// The embedded default: one SQLite file in WAL mode with synchronous=NORMAL, so that a commit
// costs no fsync (a power cut may lose the last commits; a crashed process loses none).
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
    void exec(const char* sql);
    bool insert(const Row& row);
    bool step(sqlite3_stmt* stmt);
    sqlite3* _db = nullptr;
    sqlite3_stmt* _versionCheck = nullptr;
    sqlite3_stmt* _report = nullptr;
    sqlite3_stmt* _click = nullptr;
    std::string _error;
};

}  // namespace lumosrv
