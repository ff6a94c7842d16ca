/*
 * Writes batches of rows to SQLite, one transaction per batch, through insert statements prepared
 * once in the constructor. store opens the transaction and hands the rows to insert, which binds
 * the fields and has step run the statement; the first failure leaves its message in _error and
 * rolls the whole batch back. A second connection to the same file belongs to the checkpoint
 * thread, which is told to stop through _stopping under _stopMutex. close ends that thread before
 * either connection goes.
 */
#include "server/SqliteStore.h"

#include <sqlite3.h>

#include <chrono>
#include <stdexcept>

namespace lumosrv {

namespace {

// The length is passed, so the text need not end at a NUL, and SQLITE_TRANSIENT makes SQLite copy
// it, so v may go once this returns.
void bindText(sqlite3_stmt* stmt, int index, const std::string& v) {
    sqlite3_bind_text(stmt, index, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
}

}  // namespace

SqliteStore::SqliteStore(const std::filesystem::path& file, long long maxBytes) {
    if (file.has_parent_path()) {
        // The error is dropped here: if the folder is still missing, sqlite3_open fails next and
        // reports it.
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    if (sqlite3_open(file.string().c_str(), &_db) != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the message and has to be
        // closed; it is null only when memory ran out.
        std::string message = _db ? sqlite3_errmsg(_db) : "out of memory";
        sqlite3_close(_db);
        _db = nullptr;
        throw std::runtime_error("cannot open the database " + file.string() + ": " + message);
    }
    try {
        // Comes first so that the statements below wait up to two seconds for a lock held
        // elsewhere.
        sqlite3_busy_timeout(_db, 2000);
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=NORMAL");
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
        // Checkpoints fsync and copy pages: done beside the writer by a thread of their own, never
        // inside a commit that workers wait for.
        exec("PRAGMA wal_autocheckpoint=0");
        if (maxBytes > 0) {
            // The limit is counted in pages of 4096 bytes: 10000 bytes give 2 pages, anything
            // below 4096 gives 1. SQLite does not lower it below the pages the file already has.
            const long long pages = std::max(1LL, maxBytes / 4096);
            exec(("PRAGMA max_page_count=" + std::to_string(pages)).c_str());
        }
        const auto prepare = [this](const char* sql, sqlite3_stmt** stmt) {
            if (sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) !=
                SQLITE_OK)
                throw std::runtime_error(std::string("SQLite: ") + sqlite3_errmsg(_db));
        };
        prepare("INSERT INTO version_checks (path, gid, pub, adid, body) VALUES (?, ?, ?, ?, ?)",
                &_versionCheck);
        prepare(
            "INSERT INTO reports (flag, uid, appid, adid, gcode, reward_type, reward_code, "
            "reward_app, has_value, body) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            &_report);
        prepare("INSERT INTO clicks (gid, c_type) VALUES (?, ?)", &_click);
        if (sqlite3_open(file.string().c_str(), &_checkpointDb) != SQLITE_OK)
            throw std::runtime_error("cannot open the database " + file.string() + " twice");
        sqlite3_busy_timeout(_checkpointDb, 1000);
        // Started last, since the loop uses _checkpointDb without checking it.
        _checkpointer = std::thread([this] { checkpointLoop(); });
    } catch (...) {
        // No destructor runs for an object whose constructor throws, so what was opened so far is
        // released here.
        close();
        throw;
    }
}

SqliteStore::~SqliteStore() {
    close();
}

void SqliteStore::checkpointLoop() {
    std::unique_lock lock(_stopMutex);
    // wait_for returns false on each timeout, which runs a checkpoint, and true once _stopping is
    // set, which ends the loop. The mutex is held during a checkpoint, so close waits for a
    // running one. A passive checkpoint copies what it can without waiting for readers or the
    // writer; the rest is left for a later round.
    while (!_stopped.wait_for(lock, std::chrono::milliseconds(500), [this] { return _stopping; }))
        sqlite3_wal_checkpoint_v2(_checkpointDb, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr,
                                  nullptr);
}

// Also runs on a half-built object: an unstarted thread is not joinable, and SQLite accepts null
// for both finalize and close. Statements are finalized before their connection, because
// sqlite3_close refuses one that still has any.
void SqliteStore::close() {
    {
        std::lock_guard lock(_stopMutex);
        _stopping = true;
    }
    _stopped.notify_all();
    if (_checkpointer.joinable()) _checkpointer.join();
    sqlite3_close(_checkpointDb);
    _checkpointDb = nullptr;
    sqlite3_finalize(_versionCheck);
    sqlite3_finalize(_report);
    sqlite3_finalize(_click);
    _versionCheck = _report = _click = nullptr;
    sqlite3_close(_db);
    _db = nullptr;
}

void SqliteStore::exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error("SQLite: " + message);
    }
}

bool SqliteStore::step(sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    // An INSERT returns no rows, so SQLITE_DONE is its one good result. The message is taken
    // before later calls on the connection can replace it.
    if (rc != SQLITE_DONE) _error = sqlite3_errmsg(_db);
    sqlite3_reset(stmt);
    // A reset alone keeps the old values bound, along with their copied text.
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE;
}

bool SqliteStore::insert(const Row& row) {
    if (const auto* v = std::get_if<VersionCheck>(&row)) {
        bindText(_versionCheck, 1, v->path);
        bindText(_versionCheck, 2, v->gid);
        bindText(_versionCheck, 3, v->pub);
        bindText(_versionCheck, 4, v->adid);
        bindText(_versionCheck, 5, v->body);
        return step(_versionCheck);
    }
    if (const auto* r = std::get_if<Report>(&row)) {
        bindText(_report, 1, r->flag);
        bindText(_report, 2, r->uid);
        bindText(_report, 3, r->appid);
        bindText(_report, 4, r->adid);
        bindText(_report, 5, r->gcode);
        sqlite3_bind_int64(_report, 6, r->reward_type);
        sqlite3_bind_int64(_report, 7, r->reward_code);
        bindText(_report, 8, r->reward_app);
        sqlite3_bind_int64(_report, 9, r->hasValue ? 1 : 0);
        bindText(_report, 10, r->body);
        return step(_report);
    }
    const auto& c = std::get<Click>(row);
    bindText(_click, 1, c.gid);
    bindText(_click, 2, c.c_type);
    return step(_click);
}

bool SqliteStore::store(const std::vector<const Row*>& rows) {
    char* error = nullptr;
    // IMMEDIATE takes the write lock now, so a wait for another writer happens here and not in the
    // middle of the batch.
    if (sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, &error) != SQLITE_OK) {
        _error = error ? error : sqlite3_errmsg(_db);
        sqlite3_free(error);
        return false;
    }
    bool ok = true;
    for (const Row* row : rows)
        if (!(ok = insert(*row))) break;
    if (ok && sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    // Only a failed COMMIT sets the message here; after a failed row, step has already stored it.
    if (ok) _error = sqlite3_errmsg(_db);
    // A failed COMMIT may leave the transaction open; a second ROLLBACK is harmless.
    sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

}  // namespace lumosrv
