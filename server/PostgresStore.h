#pragma once

#include <string>

#include "server/ReportStore.h"

struct pg_conn;

namespace lumosrv {

// A PostgreSQL database shared by several servers: the same tables and columns as the SQLite
// file (time as the same UTC text), so that a maker's queries run on either. A batch goes out
// as one pipelined transaction of prepared inserts: one round trip, not one per row. A lost
// connection is made again on the next batch.
class PostgresStore : public ReportStore {
  public:
    // Throws std::runtime_error when the database cannot be reached or set up.
    explicit PostgresStore(std::string address);
    ~PostgresStore() override;
    PostgresStore(const PostgresStore&) = delete;
    PostgresStore& operator=(const PostgresStore&) = delete;

    bool store(const std::vector<const Row*>& rows) override;
    std::string error() const override { return _error; }

  private:
    bool connect();
    bool exec(const char* sql);
    bool send(const Row& row);

    std::string _address;
    pg_conn* _conn = nullptr;
    std::string _error;
};

}  // namespace lumosrv
