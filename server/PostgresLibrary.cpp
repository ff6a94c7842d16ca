/*
 * Defines libpq functions under their own names as thin forwarders, so callers include libpq-fe.h
 * and call them as usual. The first call of a forwarder finds the real function through
 * PostgresLibrary::symbol(), which opens the library if no earlier call did, and keeps the pointer
 * in a local static. A library or function that is missing is reported on stderr and aborts the
 * program, so a forwarder never calls through a null pointer.
 */
#include "server/PostgresLibrary.h"

#include <dlfcn.h>
#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>

namespace lumosrv {

namespace {
constexpr const char* kSoname = "libpq.so.5";

void* handle() {
    // The language lets one thread run this initialiser while others wait, so the library is
    // opened once. It is never closed, which keeps the stored function pointers valid until the
    // program ends.
    static void* const opened = [] {
        // RTLD_LOCAL keeps libpq's names out of the global scope, where the forwarders below carry
        // the same ones.
        void* h = dlopen(kSoname, RTLD_LAZY | RTLD_LOCAL);
        if (!h) {
            std::fprintf(stderr, "cannot load %s: %s\n", kSoname, dlerror());
            std::abort();
        }
        return h;
    }();
    return opened;
}
}  // namespace

void* PostgresLibrary::symbol(const char* name) {
    // Searching through the handle finds libpq's own function; a global search could find the
    // forwarder of that name, which would then call itself.
    void* found = dlsym(handle(), name);
    if (!found) {
        std::fprintf(stderr, "%s has no %s\n", kSoname, name);
        std::abort();
    }
    return found;
}

}  // namespace lumosrv

// The libpq functions the server calls, each through the library opened on first use.
#define LUMO_PQ_FUNCTION(ret, name, params, args)                                             \
    extern "C" ret name params {                                                              \
        using Fn = ret(*) params;                                                             \
        static const Fn fn = reinterpret_cast<Fn>(::lumosrv::PostgresLibrary::symbol(#name)); \
        return fn args;                                                                       \
    }

// Each entry gives the return type, the name, the parameters and the arguments to pass on. This
// one becomes a PQconnectdb that looks up "PQconnectdb" once and returns fn(conninfo). The
// signatures must agree with libpq-fe.h, or the compiler rejects the second declaration.
LUMO_PQ_FUNCTION(PGconn*, PQconnectdb, (const char* conninfo), (conninfo))
LUMO_PQ_FUNCTION(void, PQfinish, (PGconn * conn), (conn))
LUMO_PQ_FUNCTION(ConnStatusType, PQstatus, (const PGconn* conn), (conn))
LUMO_PQ_FUNCTION(char*, PQerrorMessage, (const PGconn* conn), (conn))
LUMO_PQ_FUNCTION(PQnoticeProcessor, PQsetNoticeProcessor,
                 (PGconn * conn, PQnoticeProcessor proc, void* arg), (conn, proc, arg))
LUMO_PQ_FUNCTION(PGresult*, PQexec, (PGconn * conn, const char* query), (conn, query))
LUMO_PQ_FUNCTION(PGresult*, PQprepare,
                 (PGconn * conn, const char* stmtName, const char* query, int nParams,
                  const Oid* paramTypes),
                 (conn, stmtName, query, nParams, paramTypes))
LUMO_PQ_FUNCTION(int, PQsendQueryParams,
                 (PGconn * conn, const char* command, int nParams, const Oid* paramTypes,
                  const char* const* paramValues, const int* paramLengths, const int* paramFormats,
                  int resultFormat),
                 (conn, command, nParams, paramTypes, paramValues, paramLengths, paramFormats,
                  resultFormat))
LUMO_PQ_FUNCTION(int, PQsendQueryPrepared,
                 (PGconn * conn, const char* stmtName, int nParams, const char* const* paramValues,
                  const int* paramLengths, const int* paramFormats, int resultFormat),
                 (conn, stmtName, nParams, paramValues, paramLengths, paramFormats, resultFormat))
LUMO_PQ_FUNCTION(PGresult*, PQgetResult, (PGconn * conn), (conn))
LUMO_PQ_FUNCTION(int, PQenterPipelineMode, (PGconn * conn), (conn))
LUMO_PQ_FUNCTION(int, PQexitPipelineMode, (PGconn * conn), (conn))
LUMO_PQ_FUNCTION(int, PQpipelineSync, (PGconn * conn), (conn))
LUMO_PQ_FUNCTION(ExecStatusType, PQresultStatus, (const PGresult* res), (res))
LUMO_PQ_FUNCTION(char*, PQresultErrorMessage, (const PGresult* res), (res))
LUMO_PQ_FUNCTION(void, PQclear, (PGresult * res), (res))
