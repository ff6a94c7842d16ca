/*
 * Picks the backend from the address's prefix alone, matched case-sensitively; anything else is
 * taken as an SQLite path, and only there does maxBytes reach the store.
 */
#include "server/ReportStore.h"

#include "server/PostgresStore.h"
#include "server/SqliteStore.h"

namespace lumosrv {

bool ReportStore::isPostgresAddress(const std::string& where) {
    return where.rfind("postgresql://", 0) == 0 || where.rfind("postgres://", 0) == 0;
}

std::unique_ptr<ReportStore> ReportStore::open(const std::string& where, long long maxBytes) {
    if (isPostgresAddress(where)) return std::make_unique<PostgresStore>(where);
    return std::make_unique<SqliteStore>(where, maxBytes);
}

}  // namespace lumosrv
