#pragma once

#include <string>

namespace lumo {

class Game;
class Main;

// Client of the maker's web server. The version check itself is not sent yet; the store and
// more-games links open.
class ConnectMgr {
  public:
    static ConnectMgr& getInstance();
    // A second construction throws std::logic_error("인스턴스 생성 오류").
    ConnectMgr();
    ~ConnectMgr();

    // The server's base address: a setting, never built into requests from outside input.
    static std::string& baseUrl();

    void setGame(Game* game, Main* main);
    void chkVersion();
    void adIdArrived();
    // An ad-reward report (traced; sent once the server client lands).
    void connAdZem(const std::string& flag, const std::string& reward_app, int reward_type,
                   int reward_code);
    void linkMoreGames();
    void linkMarket();
    // The store page on iOS, from the version check (empty before it answers).
    const std::string& getIosUrl() const { return _ios_url; }

  private:
    Game* _game = nullptr;
    Main* _main = nullptr;
    std::string _ios_url;
    std::string _more_url;
};

}  // namespace lumo
