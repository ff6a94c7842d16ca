#pragma once

#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "DbRows.h"
#include "GameHarness.h"
#include "server/Server.h"

// The maker's real server in this process, answering as one case of its variants
// (server/content/variants.json; empty: the default answer). The game reaches it as it reaches
// any server given by --server; what it was asked for is read from its log and its database.
class ServerCase {
  public:
    explicit ServerCase(const std::string& variant = "") {
        static int counter = 0;
        _dir = std::filesystem::temp_directory_path() /
               ("lumo-case-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
        lumosrv::ServerOptions o;
        o.content = lumosrv::Server::defaultContent(LUMO_TEST_DATA_DIR);
        o.variant = variant;
        o.db = _dir / "reports.db";
        _server = std::make_unique<lumosrv::Server>(o);
        _server->setLog([this](const std::string& line) {
            std::lock_guard lock(_mutex);
            _log.push_back(line);
        });
        _server->start();
    }
    ~ServerCase() {
        _server.reset();
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }

    GameHarness::Options options(const std::string& locale = "ko-KR") const {
        GameHarness::Options o;
        o.locale = locale;
        return pointAt(o);
    }
    GameHarness::Options pointAt(GameHarness::Options o) const {
        o.server = _server->baseUrl();
        return o;
    }
    // Requests of that path the server answered, with any status.
    int hits(const std::string& path) const {
        std::lock_guard lock(_mutex);
        int n = 0;
        for (const auto& line : _log) n += line.rfind("GET " + path + " ", 0) == 0;
        return n;
    }
    // Rows of a query on its database.
    std::vector<std::map<std::string, std::string>> rows(const std::string& sql) const {
        return dbRows(_dir / "reports.db", sql);
    }

  private:
    std::filesystem::path _dir;
    std::unique_ptr<lumosrv::Server> _server;
    mutable std::mutex _mutex;
    std::vector<std::string> _log;
};
