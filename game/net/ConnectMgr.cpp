#include "game/net/ConnectMgr.h"

#include <stdexcept>

#include "engine/platform/Runtime.h"
#include "engine/runner/Trace.h"
#include "game/Main.h"

namespace lumo {

namespace {
ConnectMgr* g_instance = nullptr;
}

ConnectMgr& ConnectMgr::getInstance() {
    if (!g_instance) new ConnectMgr();  // lives as long as the process
    return *g_instance;
}

ConnectMgr::ConnectMgr() {
    if (g_instance) throw std::logic_error("인스턴스 생성 오류");
    g_instance = this;
}

ConnectMgr::~ConnectMgr() {
    if (g_instance == this) g_instance = nullptr;
}

std::string& ConnectMgr::baseUrl() {
    static std::string url = "http://localhost:8090";
    return url;
}

void ConnectMgr::setGame(Game* game, Main* main) {
    _game = game;
    _main = main;
}

void ConnectMgr::chkVersion() {
    eng::Trace::emit("versionCheck", {{"sent", false}});
}

void ConnectMgr::adIdArrived() {}

void ConnectMgr::connAdZem(const std::string& flag, const std::string& reward_app, int reward_type,
                           int reward_code) {
    eng::Trace::emit("adZemReport", {{"flag", flag},
                                     {"reward_app", reward_app},
                                     {"reward_type", reward_type},
                                     {"reward_code", reward_code}});
}

void ConnectMgr::linkMoreGames() {
    if (Main::PLATFORM == Main::IOS) {
        if (!_more_url.empty()) eng::Runtime::shared().openURL(_more_url);
        return;
    }
    eng::Runtime::shared().openURL(baseUrl() + "?LANG=" + Main::LANG);
}

void ConnectMgr::linkMarket() {
    if (Main::PLATFORM == Main::IOS) {
        if (!_ios_url.empty()) eng::Runtime::shared().openURL(_ios_url);
        return;
    }
    eng::Runtime::shared().openURL("market://details?id=" + Main::APP_ID);
}

}  // namespace lumo
