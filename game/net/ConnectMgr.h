#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "game/net/VersionCheckResult.h"
#include "game/util/Singleton.h"

namespace eng {
struct HttpResponse;
struct HttpError;
}  // namespace eng

namespace lumo {

class Game;
class AppHost;

// Client of the maker's web server: the version check at start-up, ad-reward reports, and the
// store and more-games links. Every request is a POST of the form field `myObject` (the record
// as JSON) to an address ending in "?ran=" and a fresh random fraction. All requests share one
// connection: a new one abandons the one in flight, whose answer is never handled.
//
// An answer that is not a JSON object with a `result` record counts as a transport failure of
// the version check ("conn_err2"); members of the wrong type read as missing.
class ConnectMgr : public Singleton<ConnectMgr> {
  public:
    static constexpr const char* PATH_VERSION_ANDROID = "/minigame/game_action6.php?ran=";
    static constexpr const char* PATH_VERSION_IOS = "/minigame/game_action_ios1.php?ran=";
    static constexpr const char* PATH_ADZEM = "/minigame/adzem_action.php?ran=";

    using Singleton<ConnectMgr>::getInstance;
    // A second construction throws std::logic_error("인스턴스 생성 오류").
    ConnectMgr();
    ~ConnectMgr();

    // The server's base address: a setting (--server, or the embedded server's address).
    static std::string& baseUrl();

    void setGame(Game* game, AppHost* main);
    // Forgets an application that goes away: its objects, the shared record and the request in
    // flight, so that nothing reaches a destroyed app.
    void release(const AppHost* main);
    void chkVersion();
    void connAdZem(const std::string& flag, const std::string& reward_app, int reward_type,
                   int reward_code);
    void linkMoreGames();
    void linkMarket();
    // The store page on iOS, from the version check (empty before it answers).
    const std::string& getIosUrl() const { return _ios_url; }

    // The shared request record as it stands (tests read it).
    const nlohmann::json& record() const { return _record; }
    // The last version-check answer that was read, if any.
    const std::optional<VersionCheckResult>& versionResult() const { return _result; }

  private:
    void send(const std::string& path, const nlohmann::json& record,
              void (ConnectMgr::*answered)(const eng::HttpResponse&),
              void (ConnectMgr::*failed)(const eng::HttpError&));
    void versionAnswered(const eng::HttpResponse& response);
    void versionFailed(const eng::HttpError& error);
    void reportAnswered(const eng::HttpResponse& response);
    void reportFailed(const eng::HttpError& error);
    void endWait();

    Game* _game = nullptr;
    AppHost* _main = nullptr;
    nlohmann::json _record;
    uint64_t _request = 0;  // the shared connection's request in flight; 0 when idle
    std::string _ios_url;
    std::string _more_url;
    std::optional<VersionCheckResult> _result;
};

}  // namespace lumo
