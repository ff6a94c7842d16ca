#include "game/net/ConnectMgr.h"

#include <random>
#include <stdexcept>

#include "engine/animation/Juggler.h"
#include "engine/core/NumberText.h"
#include "engine/net/Http.h"
#include "engine/platform/Runtime.h"
#include "engine/runner/Trace.h"
#include "game/AppSettings.h"
#include "game/manager/AdMgr.h"
#include "game/manager/AppHost.h"
#include "game/manager/HouseAdMgr.h"

namespace lumo {

namespace {

// A generator of its own: cache-busting numbers must not shift the game's seeded random source.
std::string randomFraction() {
    static std::mt19937_64 engine{std::random_device{}()};
    const double fraction = std::uniform_real_distribution<double>(0, 1)(engine);
    return eng::NumberText::shortest(fraction);
}

void trace(const char* step, eng::TraceValue extra = eng::TraceValue::object()) {
    extra.set("step", step);
    eng::Trace::emit("versionCheck", extra);
}
}  // namespace

ConnectMgr::ConnectMgr() = default;

// A request in flight never answers to a manager that is gone.
ConnectMgr::~ConnectMgr() {
    if (_request) eng::Http::shared().cancel(_request);
}

std::string& ConnectMgr::baseUrl() {
    // Handed out by reference, so the address is set by assigning to the result of baseUrl(); it
    // is empty until then.
    static std::string url;
    return url;
}

void ConnectMgr::setGame(Game* game, AppHost* main) {
    const bool first = !_main;
    _game = game;
    _main = main;
    if (first)
        _record = {{"info", {{"gid", AppSettings::GAME_ID}}}, {"value", nlohmann::json::object()}};
}

void ConnectMgr::release(const AppHost* main) {
    if (!main || main != _main) return;
    if (_request) eng::Http::shared().cancel(_request);
    _request = 0;
    _game = nullptr;
    _main = nullptr;
    _record = nullptr;
    _ios_url.clear();
    _more_url.clear();
    _result.reset();
    // The address went with the app (an embedded server stops with it); the next start sets it.
    baseUrl().clear();
}

// Allows one request at a time across both kinds: whatever is sent while another is still waiting
// cancels it. The member pointers choose who handles the outcome.
void ConnectMgr::send(const std::string& path, const nlohmann::json& record,
                      void (ConnectMgr::*answered)(const eng::HttpResponse&),
                      void (ConnectMgr::*failed)(const eng::HttpError&)) {
    auto& http = eng::Http::shared();
    if (_request) http.cancel(_request);  // its answer is never handled
    _request = http.post(
        baseUrl() + path + randomFraction(), {{"myObject", record.dump()}},
        [this, answered](const eng::HttpResponse& r) {
            // Cleared before the handler runs, so a handler that sends again does not cancel a
            // request that has already finished.
            _request = 0;
            (this->*answered)(r);
        },
        [this, failed](const eng::HttpError& e) {
            _request = 0;
            (this->*failed)(e);
        });
}

void ConnectMgr::chkVersion() {
    if (!_main) return;  // before setGame no request can be made
    _main->showLoading();
    _main->touchableGame(false);
    if (AppSettings::AD_ID.empty()) {
        eng::Juggler::main().delayCall(*_main, 0.1, [this] { chkVersion(); });
        return;
    }
    _record["info"]["flag"] = "verchk";
    _record["info"]["pub"] = AppSettings::GAME_PUB;
    _record["value"]["adid"] = AppSettings::AD_ID;
    trace("sent");
    send(AppSettings::PLATFORM == AppSettings::IOS ? PATH_VERSION_IOS : PATH_VERSION_ANDROID,
         _record, &ConnectMgr::versionAnswered, &ConnectMgr::versionFailed);
}

void ConnectMgr::versionAnswered(const eng::HttpResponse& response) {
    auto result = VersionCheckResult::fromAnswer(response.text());
    if (!result) {
        // Not a JSON object with a `result` record: the server is not answering as it should,
        // which leaves the game as unconfigured as no answer at all.
        versionFailed({response.status, "the answer is not a version-check record"});
        return;
    }
    _result = std::move(result);
    _ios_url = _result->ios_url;
    _more_url = _result->more_url;
    if (_result->isNewerThan(AppSettings::GAME_VERSION)) {
        trace("newer", {{"version", _result->version}});
        _main->showPopup("ver_err");
    } else {
        trace("setUp",
              {{"bannerTop", _result->bannerAtTop()}, {"houseAds", _result->housead_list.size()}});
        HouseAdMgr::getInstance().init(_result->housead_list, _result->housead_path,
                                       _result->housead_time, _result->housealert_prob);
        if (!AppSettings::debug) AdMgr::getInstance().init(*_result, _main);
    }
    endWait();
}

// Reached from a failed request and from an unusable answer alike. Unlike endWait it does not call
// touchableGame(true), so the block set by chkVersion is not lifted here.
void ConnectMgr::versionFailed(const eng::HttpError& error) {
    trace("failed", {{"status", error.status}, {"message", error.message}});
    _main->hideLoading();
    _main->showPopup("conn_err2");
}

void ConnectMgr::endWait() {
    _main->hideLoading();
    // The message popup keeps the scene untouchable while it is open.
    _main->touchableGame(true);
}

void ConnectMgr::connAdZem(const std::string& flag, const std::string& reward_app, int reward_type,
                           int reward_code) {
    if (!_main) return;
    const nlohmann::json report = {{"info",
                                    {{"flag", flag},
                                     {"uid", AppSettings::DEVICE_ID},
                                     {"appid", AppSettings::APP_ID},
                                     {"adid", AppSettings::AD_ID},
                                     {"gcode", AppSettings::GAME_ID},
                                     {"reward_type", reward_type},
                                     {"reward_code", reward_code},
                                     {"reward_app", reward_app}}}};
    eng::Trace::emit("adZemReport", eng::TraceValue::fromJson(report["info"].dump()));
    send(PATH_ADZEM, report, &ConnectMgr::reportAnswered, &ConnectMgr::reportFailed);
}

// A delivered report needs no follow-up, but send calls its handler pointer unchecked, so there
// has to be one.
void ConnectMgr::reportAnswered(const eng::HttpResponse&) {}

void ConnectMgr::reportFailed(const eng::HttpError& error) {
    eng::Trace::emit("adZemReportFailed", {{"status", error.status}, {"message", error.message}});
    if (_main) _main->showPopup("conn_err");
}

void ConnectMgr::linkMoreGames() {
    if (AppSettings::PLATFORM == AppSettings::IOS) {
        if (!_more_url.empty()) eng::Runtime::shared().openURL(_more_url);
        return;
    }
    eng::Runtime::shared().openURL(baseUrl() + "?LANG=" + AppSettings::LANG);
}

void ConnectMgr::linkMarket() {
    if (AppSettings::PLATFORM == AppSettings::IOS) {
        if (!_ios_url.empty()) eng::Runtime::shared().openURL(_ios_url);
        return;
    }
    eng::Runtime::shared().openURL("market://details?id=" + AppSettings::APP_ID);
}

}  // namespace lumo
