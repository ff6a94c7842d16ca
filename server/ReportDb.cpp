/*
 * Writes server events as rows of a SQLite file over one shared connection. The constructor opens
 * the file and creates the tables that are not there yet; after that each add method takes the
 * mutex, prepares an insert, binds its values in order and runs it.
 */
#include "server/ReportDb.h"

#include <sqlite3.h>

#include <stdexcept>

namespace lumosrv {

namespace {

// One prepared statement, finalized on every path.
class Statement {
  public:
    Statement(sqlite3* db, const char* sql) {
        // On failure SQLite leaves the statement null, so throwing here, where the destructor will
        // not run, loses nothing.
        if (sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("SQLite: ") + sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(_stmt); }
    Statement& text(const std::string& v) {
        // SQLite numbers parameters from 1, hence the increment before use: the calls must follow
        // the order of the question marks. SQLITE_TRANSIENT makes SQLite take its own copy of the
        // text.
        sqlite3_bind_text(_stmt, ++_index, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& integer(long long v) {
        sqlite3_bind_int64(_stmt, ++_index, v);
        return *this;
    }
    void run() { sqlite3_step(_stmt); }

  private:
    sqlite3_stmt* _stmt = nullptr;
    int _index = 0;
};

}  // namespace

ReportDb::ReportDb(const std::filesystem::path& file) {
    if (file.has_parent_path()) {
        // A failure to make the folder is not reported here; opening the file then fails and
        // throws with the path.
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    if (sqlite3_open(file.string().c_str(), &_db) != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the message and must be closed.
        // The text is copied first, since closing ends its life.
        std::string message = _db ? sqlite3_errmsg(_db) : "out of memory";
        sqlite3_close(_db);
        _db = nullptr;
        throw std::runtime_error("cannot open the database " + file.string() + ": " + message);
    }
    // Waits up to two seconds for a lock held by another connection before giving up.
    sqlite3_busy_timeout(_db, 2000);
    // Existing tables keep their rows. The inserts leave out id and time, which SQLite fills in
    // itself.
    exec(
        "CREATE TABLE IF NOT EXISTS version_checks (id INTEGER PRIMARY KEY, "
        "time TEXT DEFAULT CURRENT_TIMESTAMP, path TEXT, gid TEXT, pub TEXT, adid TEXT, "
        "body TEXT)");
    exec(
        "CREATE TABLE IF NOT EXISTS reports (id INTEGER PRIMARY KEY, "
        "time TEXT DEFAULT CURRENT_TIMESTAMP, flag TEXT, uid TEXT, appid TEXT, adid TEXT, "
        "gcode TEXT, reward_type INTEGER, reward_code INTEGER, reward_app TEXT, "
        "has_value INTEGER, body TEXT)");
    exec(
        "CREATE TABLE IF NOT EXISTS clicks (id INTEGER PRIMARY KEY, "
        "time TEXT DEFAULT CURRENT_TIMESTAMP, gid TEXT, c_type TEXT)");
}

ReportDb::~ReportDb() {
    sqlite3_close(_db);
}

void ReportDb::exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error("SQLite: " + message);
    }
}

void ReportDb::addVersionCheck(const VersionCheck& row) {
    std::lock_guard lock(_mutex);
    // The temporary lives until the end of this statement, so it is finalized while the lock is
    // still held.
    Statement(_db, "INSERT INTO version_checks (path, gid, pub, adid, body) VALUES (?, ?, ?, ?, ?)")
        .text(row.path)
        .text(row.gid)
        .text(row.pub)
        .text(row.adid)
        .text(row.body)
        .run();
}

void ReportDb::addReport(const Report& row) {
    std::lock_guard lock(_mutex);
    Statement(_db,
              "INSERT INTO reports (flag, uid, appid, adid, gcode, reward_type, reward_code, "
              "reward_app, has_value, body) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .text(row.flag)
        .text(row.uid)
        .text(row.appid)
        .text(row.adid)
        .text(row.gcode)
        .integer(row.reward_type)
        .integer(row.reward_code)
        .text(row.reward_app)
        .integer(row.hasValue ? 1 : 0)
        .text(row.body)
        .run();
}

void ReportDb::addClick(const Click& row) {
    std::lock_guard lock(_mutex);
    Statement(_db, "INSERT INTO clicks (gid, c_type) VALUES (?, ?)")
        .text(row.gid)
        .text(row.c_type)
        .run();
}

}  // namespace lumosrv
