/*
 * Stores a batch of rows as one transaction in libpq's pipeline mode: BEGIN, an insert per row and
 * COMMIT are sent without waiting for answers, then the results are read up to the sync. connect()
 * makes the tables and prepares the inserts for every new connection, since prepared statements
 * live only as long as their session; send() then picks one by name. Failures return false with
 * their text in _error, and the constructor turns one into an exception. Nothing here locks, so
 * calls on one store must not overlap.
 */
#include "server/PostgresStore.h"

#include <libpq-fe.h>

#include <stdexcept>

namespace lumosrv {

namespace {

// Text as SQLite's CURRENT_TIMESTAMP writes it, so that time comparisons read the same.
constexpr const char* kNow = "to_char(now() AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS')";

// The inserts name neither `id` nor `time`, so the database fills in both, the time by its own
// clock.
const std::string kTables = std::string(
                                "CREATE TABLE IF NOT EXISTS version_checks (id BIGSERIAL PRIMARY "
                                "KEY, time TEXT DEFAULT ") +
                            kNow +
                            ", path TEXT, gid TEXT, pub TEXT, adid TEXT, body TEXT);"
                            "CREATE TABLE IF NOT EXISTS reports (id BIGSERIAL PRIMARY KEY, "
                            "time TEXT DEFAULT " +
                            kNow +
                            ", flag TEXT, uid TEXT, appid TEXT, adid TEXT, gcode TEXT, "
                            "reward_type INTEGER, reward_code INTEGER, reward_app TEXT, "
                            "has_value INTEGER, body TEXT);"
                            "CREATE TABLE IF NOT EXISTS clicks (id BIGSERIAL PRIMARY KEY, "
                            "time TEXT DEFAULT " +
                            kNow + ", gid TEXT, c_type TEXT);";

// Any fixed number: servers starting together make the tables one at a time.
constexpr const char* kSetUpLock = "SELECT pg_advisory_lock(4170417)";
constexpr const char* kSetUpUnlock = "SELECT pg_advisory_unlock(4170417)";

struct Prepared {
    const char* name;
    const char* sql;
    int params;
};
// The column order is a contract with send(), which lists its values in the same order and finds
// the statement by the same name.
constexpr Prepared kInserts[] = {
    {"version_check",
     "INSERT INTO version_checks (path, gid, pub, adid, body) "
     "VALUES ($1, $2, $3, $4, $5)",
     5},
    {"report",
     "INSERT INTO reports (flag, uid, appid, adid, gcode, reward_type, reward_code, "
     "reward_app, has_value, body) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10)",
     10},
    {"click", "INSERT INTO clicks (gid, c_type) VALUES ($1, $2)", 2},
};

}  // namespace

PostgresStore::PostgresStore(std::string address) : _address(std::move(address)) {
    if (!connect()) throw std::runtime_error("cannot use the database: " + _error);
}

PostgresStore::~PostgresStore() {
    PQfinish(_conn);
}

bool PostgresStore::exec(const char* sql) {
    PGresult* r = PQexec(_conn, sql);
    const auto status = PQresultStatus(r);
    // The lock and unlock calls are SELECTs and answer with rows, while the table statements
    // answer with a plain success.
    const bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    if (!ok) _error = PQerrorMessage(_conn);
    PQclear(r);
    return ok;
}

bool PostgresStore::connect() {
    // PQfinish accepts null, so the first connection and a later reconnection take the same path.
    PQfinish(_conn);
    _conn = PQconnectdb(_address.c_str());
    if (PQstatus(_conn) != CONNECTION_OK) {
        _error = PQerrorMessage(_conn);
        return false;
    }
    // Warnings about tables that exist already are no news.
    PQsetNoticeProcessor(
        _conn, [](void*, const char*) {}, nullptr);
    if (!exec(kSetUpLock)) return false;
    const bool made = exec(kTables.c_str());
    // Released even when the tables could not be made: the lock belongs to the session, and other
    // servers would wait for it as long as this connection lived.
    exec(kSetUpUnlock);
    if (!made) return false;
    for (const Prepared& p : kInserts) {
        // No parameter types are given, so the database takes them from the columns; that is how
        // the text "1" can go into the INTEGER has_value.
        PGresult* r = PQprepare(_conn, p.name, p.sql, p.params, nullptr);
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        if (!ok) _error = PQerrorMessage(_conn);
        PQclear(r);
        if (!ok) return false;
    }
    return true;
}

// True means only that the insert was handed to libpq; whether the database took it shows in the
// results that store() reads.
bool PostgresStore::send(const Row& row) {
    std::vector<std::string> values;
    const char* name = nullptr;
    if (const auto* v = std::get_if<VersionCheck>(&row)) {
        name = "version_check";
        values = {v->path, v->gid, v->pub, v->adid, v->body};
    } else if (const auto* r = std::get_if<Report>(&row)) {
        name = "report";
        values = {r->flag,
                  r->uid,
                  r->appid,
                  r->adid,
                  r->gcode,
                  std::to_string(r->reward_type),
                  std::to_string(r->reward_code),
                  r->reward_app,
                  r->hasValue ? "1" : "0",
                  r->body};
    } else {
        // The last case is assumed to be a Click; std::get throws for anything else.
        const auto& c = std::get<Click>(row);
        name = "click";
        values = {c.gid, c.c_type};
    }
    // These pointers look into `values`, which must not change until the send call returns.
    std::vector<const char*> params;
    std::vector<int> lengths;
    for (const auto& v : values) {
        params.push_back(v.c_str());
        lengths.push_back(static_cast<int>(v.size()));
    }
    return PQsendQueryPrepared(_conn, name, static_cast<int>(params.size()), params.data(),
                               lengths.data(), nullptr, 0) == 1;
}

bool PostgresStore::store(const std::vector<const Row*>& rows) {
    // PQstatus knows only what earlier calls ran into. A connection that dropped while idle still
    // looks good here, so that batch fails and the next one reconnects.
    if (PQstatus(_conn) != CONNECTION_OK && !connect()) return false;
    if (PQenterPipelineMode(_conn) != 1) {
        _error = PQerrorMessage(_conn);
        return false;
    }
    bool sent = PQsendQueryParams(_conn, "BEGIN", 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
    // After the first failed send, the remaining rows and the COMMIT are skipped.
    for (const Row* row : rows) sent = sent && send(*row);
    sent =
        sent && PQsendQueryParams(_conn, "COMMIT", 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
    // The sync comes first in the condition so that it is attempted even after a failed send: its
    // result is what ends the loop below.
    sent = PQpipelineSync(_conn) == 1 && sent;
    // Every result up to the sync, each query's followed by a null; the first failure aborts
    // the rest of the transaction, and a COMMIT answered with an error stored nothing.
    bool ok = sent;
    if (!sent) _error = PQerrorMessage(_conn);
    for (;;) {
        PGresult* r = PQgetResult(_conn);
        if (!r) {
            // A null normally just separates two queries' results, but a broken connection would
            // return null forever.
            if (PQstatus(_conn) != CONNECTION_OK) break;
            continue;
        }
        const auto status = PQresultStatus(r);
        if (status == PGRES_PIPELINE_SYNC) {
            PQclear(r);
            break;
        }
        if (status != PGRES_COMMAND_OK) {
            // Only the first message is kept, as the later ones say merely that the pipeline was
            // aborted. With three rows and the second refused, the results are success for BEGIN
            // and row one, the real error for row two, then aborted for row three and COMMIT.
            if (ok) _error = PQresultErrorMessage(r);
            ok = false;
        }
        PQclear(r);
    }
    PQexitPipelineMode(_conn);
    // Catches a connection lost before the sync arrived: the results read until then may all have
    // been good, leaving `ok` true although the COMMIT was never confirmed.
    if (PQstatus(_conn) != CONNECTION_OK) {
        if (ok) _error = PQerrorMessage(_conn);
        ok = false;
    }
    return ok;
}

}  // namespace lumosrv
