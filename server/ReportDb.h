#pragma once

#include <filesystem>
#include <mutex>
#include <string>

struct sqlite3;

namespace lumosrv {

// The server's SQLite file: one row per version check, per ad-reward report and per click log,
// so that a maker can count views, clicks and installs. Values are bound, never spliced into SQL.
// Safe to use from the server's worker threads.
class ReportDb {
  public:
    struct VersionCheck {
        std::string path, gid, pub, adid, body;
    };
    struct Report {
        std::string flag, uid, appid, adid, gcode, reward_app, body;
        long long reward_type = 0, reward_code = 0;
        bool hasValue = false;  // the record carried a `value` member
    };
    struct Click {
        std::string gid, c_type;
    };

    // Throws std::runtime_error when the file cannot be opened or set up.
    explicit ReportDb(const std::filesystem::path& file);
    ~ReportDb();
    ReportDb(const ReportDb&) = delete;
    ReportDb& operator=(const ReportDb&) = delete;

    void addVersionCheck(const VersionCheck& row);
    void addReport(const Report& row);
    void addClick(const Click& row);

  private:
    void exec(const char* sql);
    sqlite3* _db = nullptr;
    std::mutex _mutex;
};

}  // namespace lumosrv
