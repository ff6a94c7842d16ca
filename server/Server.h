#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <shared_mutex>
#include <string>
#include <thread>

#include "server/ServerOptions.h"
#include "server/Variant.h"

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace lumosrv {

class HttpEngine;
class HttpFront;
class ReportDb;
class StaticSite;

// The maker's web server: the version check on both platforms' paths, ad-reward reports, click
// logs, the more-games page, the pictures of the content folder and, given a site folder, the
// web build of the game. Answers come from the content file, in which the text "{base}" stands
// for the server's own address; a variant changes them for one case. It listens on a thread of
// its own.
class Server {
  public:
    static constexpr const char* VERSION_PATH_ANDROID = "/minigame/game_action6.php";
    static constexpr const char* VERSION_PATH_IOS = "/minigame/game_action_ios1.php";
    static constexpr const char* REPORT_PATH = "/minigame/adzem_action.php";
    static constexpr const char* CLICK_PATH = "/minigame/house_icon_log.php";
    // The more-games page the game's button opens ("?LANG=ko" or "en").
    static constexpr const char* MORE_GAMES_PATH = "/";
    // Counts since start as JSON, for the maker's monitoring and the balancer's health check.
    static constexpr const char* STATUS_PATH = "/status";
    // Largest request body taken.
    static constexpr size_t MAX_REQUEST = 64 * 1024;

    // Loads the content and opens the database; throws std::runtime_error when either fails.
    explicit Server(ServerOptions options);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Binds (port 0: a free one) and starts answering; throws std::runtime_error when the port
    // cannot be had.
    void start();
    void stop();
    int port() const { return _port; }
    std::string baseUrl() const;
    // One line per request; standard output unless replaced.
    void setLog(std::function<void(const std::string&)> log) { _log = std::move(log); }

    struct Counts {
        uint64_t versionChecks = 0;  // answered, stored or not
        uint64_t rowsStored = 0;
        uint64_t rowsLost = 0;  // rows whose commit failed (their requests are in the log)
    };
    Counts counts() const;

    // The default content shipped with the game's data: <dataDir>/server/content.json.
    static std::filesystem::path defaultContent(const std::filesystem::path& dataDir);

  private:
    void routes();
    bool misbehave(const httplib::Request& req, httplib::Response& res);
    bool serveVariantFile(const httplib::Request& req, httplib::Response& res);
    void versionCheck(const httplib::Request& req, httplib::Response& res);
    void report(const httplib::Request& req, httplib::Response& res);
    void click(const httplib::Request& req, httplib::Response& res);
    void moreGames(const httplib::Request& req, httplib::Response& res);
    void status(httplib::Response& res);
    std::string base(const httplib::Request& req) const;
    std::string answerText(const std::string& base);
    void log(const std::string& line);
    // Faults a maker must see even with --quiet.
    void logAlways(const std::string& line);

    ServerOptions _options;
    nlohmann::json _content;
    std::optional<Variant> _variant;
    std::unique_ptr<ReportDb> _db;
    std::unique_ptr<StaticSite> _site;
    std::unique_ptr<HttpEngine> _http;
    std::unique_ptr<HttpFront> _front;
    int _port = 0;
    std::function<void(const std::string&)> _log;
    std::mutex _stopMutex;
    std::condition_variable _stopped;
    std::atomic<bool> _stopping = false;
    std::atomic<uint64_t> _versionChecks = 0;
    std::shared_mutex _answersMutex;
    std::map<std::string, std::string> _answers;  // version-check answer by base address
};

}  // namespace lumosrv
