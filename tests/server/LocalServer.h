/*
 * Runs the server inside the test process and gives tests three views of it: answers to real HTTP
 * posts, rows in its database, and its log lines. The constructor prepares an empty folder, lets
 * the caller adjust the options, then starts the server; the destructor undoes this in reverse.
 */
#pragma once

#include <httplib.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/DbRows.h"
#include "server/Server.h"

// lumo-server in this process on a free loopback port, with its database in a folder of its own;
// requests go to it over real sockets.
class LocalServer {
  public:
    // The folder name joins the process id and name, and whatever is there is deleted first, so
    // two instances alive in one process need different names.
    explicit LocalServer(const std::string& name,
                         const std::function<void(lumosrv::ServerOptions&)>& setup = {}) {
        _dir = std::filesystem::temp_directory_path() /
               ("lumo-srv-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
        lumosrv::ServerOptions o;
        o.content = lumosrv::Server::defaultContent(LUMO_TEST_DATA_DIR);
        o.db = (_dir / "reports.db").string();
        o.log = false;
        if (setup) setup(o);
        // Taken after setup has run, so rows() follows a database path changed there.
        _db = o.db;
        _server = std::make_unique<lumosrv::Server>(o);
        _server->setLog([this](const std::string& line) {
            // The lock lets the server log from its own threads while a test copies the lines
            // through log().
            std::lock_guard lock(_mutex);
            _log.push_back(line);
        });
        _server->start();
    }
    ~LocalServer() {
        // The server goes first: its log callback uses _mutex and _log, which are declared after
        // _server and would otherwise be destroyed before it.
        _server.reset();
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }

    lumosrv::Server& server() { return *_server; }
    int port() const { return _server->port(); }
    const std::filesystem::path& dir() const { return _dir; }

    // POSTs the record as the game does (form field myObject); the status, -1 when none came.
    int post(const std::string& path, const nlohmann::json& record, std::string* body = nullptr) {
        // A new client for each call means no connection is carried over from an earlier post.
        httplib::Client client("127.0.0.1", port());
        client.set_read_timeout(5, 0);
        auto res =
            client.Post((path + "?ran=0.5").c_str(), httplib::Params{{"myObject", record.dump()}});
        if (!res) return -1;
        if (body) *body = res->body;
        return res->status;
    }
    int versionCheck() {
        return post(lumosrv::Server::VERSION_PATH_ANDROID,
                    {{"info", {{"gid", "M0417"}, {"flag", "verchk"}, {"pub", "ZEM"}}},
                     {"value", {{"adid", "ad-1"}}}});
    }
    std::vector<std::map<std::string, std::string>> rows(const std::string& sql) const {
        return dbRows(_db, sql);
    }
    std::vector<std::string> log() const {
        std::lock_guard lock(_mutex);
        return _log;
    }

  private:
    std::filesystem::path _dir;
    std::string _db;
    std::unique_ptr<lumosrv::Server> _server;
    mutable std::mutex _mutex;
    std::vector<std::string> _log;
};
