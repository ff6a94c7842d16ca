#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace lumosrv {

// Where the server's rows go: one row per version check, per ad-reward report and per click log,
// so that a maker can count views, clicks and installs. The same tables on every backend; values
// are bound, never spliced into SQL. Used by one thread at a time.
class ReportStore {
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
    using Row = std::variant<VersionCheck, Report, Click>;

    virtual ~ReportStore() = default;
    // Stores every row in one transaction; false when it failed, and then none is stored.
    virtual bool store(const std::vector<const Row*>& rows) = 0;
    // Why the last store failed.
    virtual std::string error() const = 0;

    // A PostgreSQL connection for a "postgresql://" or "postgres://" address, otherwise the
    // SQLite file at that path (maxBytes > 0 caps its size: inserts past it fail as on a full
    // disk). Throws std::runtime_error when the database cannot be opened or set up.
    static std::unique_ptr<ReportStore> open(const std::string& where, long long maxBytes = 0);
    static bool isPostgresAddress(const std::string& where);
};

}  // namespace lumosrv
