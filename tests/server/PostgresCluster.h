/*
 * Gives a test its own database server, driven through a shell script, and reads it back with
 * libpq. The constructor clears the folder, picks a port and starts the server; the destructor
 * stops it before deleting its files.
 */
#pragma once

#include <libpq-fe.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

// A real PostgreSQL in a temporary folder, started with deploy/private-postgres.sh on a free
// port and removed with the test.
class PostgresCluster {
  public:
    explicit PostgresCluster(const std::string& name) {
        _dir = std::filesystem::temp_directory_path() /
               ("lumo-pg-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(_dir);
        _port = freePort();
        start();
    }
    ~PostgresCluster() {
        stop();
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }
    // Folder and port stay the same for the object's lifetime, so address() is still right after a
    // stop() and another start().
    bool start() { return run("start " + _dir.string() + " " + std::to_string(_port)) == 0; }
    void stop() { run("stop " + _dir.string()); }
    std::string address() const {
        return "postgresql://lumo@127.0.0.1:" + std::to_string(_port) + "/lumo";
    }

    // Rows of a query, each column as text; none when it fails.
    std::vector<std::map<std::string, std::string>> rows(const std::string& sql) const {
        std::vector<std::map<std::string, std::string>> out;
        PGconn* c = PQconnectdb(address().c_str());
        // No separate connection check is needed: on a failed connection PQexec gives no
        // PGRES_TUPLES_OK result, so the list stays empty, and PQclear accepts a null result.
        PGresult* r = PQexec(c, sql.c_str());
        if (PQresultStatus(r) == PGRES_TUPLES_OK)
            for (int i = 0; i < PQntuples(r); ++i) {
                std::map<std::string, std::string> row;
                // An SQL NULL reads as an empty string here, and of two columns with the same name
                // the later one wins.
                for (int j = 0; j < PQnfields(r); ++j) row[PQfname(r, j)] = PQgetvalue(r, i, j);
                out.push_back(std::move(row));
            }
        PQclear(r);
        PQfinish(c);
        return out;
    }

  private:
    static int freePort() {
        // The port in addr is left at 0, which makes the system choose a free one at bind;
        // getsockname then reads its number back.
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        ::close(fd);
        return ntohs(addr.sin_port);
    }
    int run(const std::string& args) const {
        const std::string script =
            std::string(LUMO_TEST_SOURCE_DIR) + "/deploy/private-postgres.sh " + args;
        return std::system((script + " > /dev/null").c_str());
    }
    std::filesystem::path _dir;
    int _port;
};
