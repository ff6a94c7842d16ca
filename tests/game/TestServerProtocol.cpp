/*
 * Runs the game against real HTTP servers and checks both ends: the game's trace and popups on one
 * side, the rows in the server's database on the other. Most tests start a TestServer in this
 * process with altered content or a fault, hand its address to a GameHarness through options(),
 * and let frames run until the version check has ended. Others spawn the standalone program, or
 * let the game start its embedded server. Ad id, HTTP and connection objects are shared by the
 * whole process, so the fixture puts changed settings back after each of its tests.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DbRows.h"
#include "GameHarness.h"
#include "engine/classic/Stage.h"
#include "engine/net/Http.h"
#include "engine/platform/App.h"
#include "engine/platform/Runtime.h"
#include "engine/services/AdIdStandIn.h"
#include "game/Game.h"
#include "game/Main.h"
#include "game/net/ConnectMgr.h"
#include "game/ui/PopLoading.h"
#include "game/ui/PopMsg.h"
#include "server/Server.h"

// POSIX leaves this declaration to the program; it is passed to posix_spawn so that the child
// inherits the environment.
extern char** environ;

using lumo::ConnectMgr;
using lumo::Main;

namespace {

namespace fs = std::filesystem;

// The process id keeps test runs that go on side by side apart. Anything left under the same name
// is deleted first, so a database from an earlier run cannot add rows to the counts.
fs::path tempDir(const std::string& name) {
    auto dir =
        fs::temp_directory_path() / ("lumo-server-test-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// The default content with some members of `result` replaced (null removes one).
fs::path contentWith(const fs::path& dir, const nlohmann::json& changes) {
    // Starts from the shipped content, so a test names only what it changes. A value replaces the
    // whole member and is not merged into it: {"version": "1.1"} sets the version, {"banner_pos":
    // null} removes the position.
    std::ifstream in(lumosrv::Server::defaultContent(LUMO_TEST_DATA_DIR));
    auto content = nlohmann::json::parse(in);
    for (const auto& [key, value] : changes.items()) {
        if (value.is_null())
            content["result"].erase(key);
        else
            content["result"][key] = value;
    }
    const auto file = dir / "content.json";
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is handed to a server.
    std::ofstream(file) << content.dump();
    return file;
}

// A server of the test's own on a free port, in this process.
struct TestServer {
    // The constructor builds `db` from `dir`, and members are initialized in the order declared
    // here, so `dir` has to stay first.
    fs::path dir;
    fs::path db;
    std::unique_ptr<lumosrv::Server> server;

    // An argument of `{}` arrives as a null json and is turned into an empty object, meaning no
    // changes. The server is started before the constructor returns, so options() can give out its
    // address at once.
    explicit TestServer(const std::string& name, const nlohmann::json& changes = {},
                        lumosrv::Fault fault = lumosrv::Fault::None, double slow = 0)
        : dir(tempDir(name)), db(dir / "reports.db") {
        lumosrv::ServerOptions o;
        o.content = contentWith(dir, changes.is_null() ? nlohmann::json::object() : changes);
        o.pictures = fs::path(LUMO_TEST_DATA_DIR) / "server" / "pictures";
        o.db = db;
        o.fault = fault;
        o.slowSeconds = slow;
        o.log = false;
        server = std::make_unique<lumosrv::Server>(o);
        server->start();
    }
    ~TestServer() {
        // The server goes first because its database lies in the directory removed next. The
        // error_code form of remove_all reports a failed removal without throwing out of the
        // destructor.
        server.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    GameHarness::Options options() const {
        GameHarness::Options o;
        o.locale = "en-US";
        o.server = server->baseUrl();
        return o;
    }
};

bool loadingShown(GameHarness& h) {
    return h.main().popLoading()->visible;
}

// Returns "" while no step is recorded, so it can be polled from the very first frame.
std::string lastStep(GameHarness& h) {
    auto steps = h.traceOf("versionCheck");
    return steps.empty() ? "" : steps.back()["step"].get<std::string>();
}

// Matches the address without the digit before ".php", so a request to another numbered script
// would be counted too; the test that cares about the exact path checks it separately.
std::vector<nlohmann::json> versionRequests(GameHarness& h) {
    std::vector<nlohmann::json> out;
    for (const auto& line : h.traceOf("http", {{"method", "POST"}}))
        if (line["url"].get<std::string>().find("/minigame/game_action") != std::string::npos)
            out.push_back(line);
    return out;
}

// Popups name their OK button in one of two ways, so both names are tried; the popup must have one
// of them. The centre is worked out in the button's own coordinates and then converted, which
// takes in the position and scale of its parents.
eng::Point okCentre(lumo::PopMsg& pop) {
    auto* ok = pop.getChildByName("okBtn");
    if (!ok) ok = pop.getChildByName(lumo::PopMsg::QUIT_OK);
    auto local = ok->localBounds();
    return ok->localToGlobal({local.x + local.width / 2, local.y + local.height / 2});
}

class ServerProtocol : public ::testing::Test {
  protected:
    void TearDown() override {
        eng::AdIdStandIn::resetForTests();
        eng::Http::shared().setTimeout(10);
    }
};

TEST_F(ServerProtocol, LateAdIdWaitsThenAnEqualVersionSetsUpAndReportsReachTheDatabase) {
    TestServer server("equal", {{"banner_pos", nullptr}});
    eng::AdIdStandIn::setDelay(2.0);
    GameHarness h(server.options());
    // 1.5 seconds is short of the 2.0 second delay, and the 0.7 waited further down brings the
    // total to 2.2, just past it.
    h.wait(1.5);
    // Waiting for the advertising id: loading popup up, scene untouchable, nothing sent.
    EXPECT_TRUE(loadingShown(h));
    EXPECT_FALSE(h.game()->touchable);
    EXPECT_TRUE(versionRequests(h).empty());
    h.wait(0.7);
    ASSERT_TRUE(h.untilVersionChecked());
    EXPECT_EQ(lastStep(h), "setUp");
    auto sent = versionRequests(h);
    ASSERT_EQ(sent.size(), 1u);
    const std::string url = sent[0]["url"];
    const std::string path = "/minigame/game_action6.php?ran=";
    ASSERT_NE(url.find(path), std::string::npos) << url;
    // `ran` is the last parameter, so the rest of the address is the number.
    const double ran = std::stod(url.substr(url.find(path) + path.size()));
    EXPECT_TRUE(ran >= 0 && ran < 1) << url;
    auto record = nlohmann::json::parse(sent[0]["fields"]["myObject"].get<std::string>());
    // Compares the whole record, so an added, missing or renamed member fails as well as a wrong
    // value.
    EXPECT_EQ(record,
              (nlohmann::json{{"info", {{"gid", "M0417"}, {"flag", "verchk"}, {"pub", "ZEM"}}},
                              {"value", {{"adid", Main::AD_ID}}}}));
    EXPECT_FALSE(Main::AD_ID.empty());
    EXPECT_FALSE(loadingShown(h));
    EXPECT_TRUE(h.game()->touchable);
    EXPECT_FALSE(h.main().popMsg()->visible);
    // Absent banner_pos: bottom; the ads are configured from the answer.
    EXPECT_EQ(h.traceOf("versionCheck", {{"step", "setUp"}})[0]["bannerTop"], false);
    ASSERT_TRUE(ConnectMgr::getInstance().versionResult().has_value());
    // The list comes from the shipped content, since this test removes only `banner_pos`.
    EXPECT_EQ(ConnectMgr::getInstance().versionResult()->housead_list.size(), 3u);
    EXPECT_EQ(ConnectMgr::getInstance().getIosUrl(), "https://apps.example.com/app/chef-lumo");

    // Read from the database, this shows that the server understood the request and not merely
    // that the game sent it.
    auto checks = dbRows(server.db, "SELECT path, gid, pub, adid FROM version_checks");
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0]["path"], "/minigame/game_action6.php");
    EXPECT_EQ(checks[0]["gid"], "M0417");
    EXPECT_EQ(checks[0]["pub"], "ZEM");
    EXPECT_EQ(checks[0]["adid"], Main::AD_ID);

    ConnectMgr::getInstance().connAdZem("install_click", "air.com.zem.PuddingLab", 1, 3);
    const std::string reportSql =
        "SELECT flag, uid, appid, adid, gcode, reward_type, reward_code, reward_app, has_value "
        "FROM reports";
    // The report travels while frames go on, so frames are run until its row appears.
    ASSERT_TRUE(h.framesUntil([&] { return dbRows(server.db, reportSql).size() == 1; }));
    auto report = dbRows(server.db, reportSql)[0];
    // dbRows gives columns as text, hence "1" and "3" for the numbers passed to connAdZem.
    EXPECT_EQ(report, (std::map<std::string, std::string>{{"flag", "install_click"},
                                                          {"uid", Main::DEVICE_ID},
                                                          {"appid", Main::APP_ID},
                                                          {"adid", Main::AD_ID},
                                                          {"gcode", "M0417"},
                                                          {"reward_type", "1"},
                                                          {"reward_code", "3"},
                                                          {"reward_app", "air.com.zem.PuddingLab"},
                                                          {"has_value", "0"}}));
    // A few more frames give a late failure the chance to open a popup, which must not happen.
    h.frames(5);
    EXPECT_FALSE(h.main().popMsg()->visible);
}

TEST_F(ServerProtocol, ANewerVersionOpensVerErrAndSetsNothingUp) {
    // Only the version differs from the shipped content, so the refusal to set up comes from that
    // alone.
    TestServer server("newer", {{"version", "1.1"}});
    GameHarness h(server.options());
    h.toTitle();
    EXPECT_EQ(lastStep(h), "newer");
    EXPECT_TRUE(h.traceOf("versionCheck", {{"step", "setUp"}}).empty());
    EXPECT_EQ(h.main().popMsg()->type(), "ver_err");
    EXPECT_TRUE(h.main().popMsg()->visible);
    EXPECT_FALSE(loadingShown(h));
    // Touchable again behind the popup, as the check leaves it.
    EXPECT_TRUE(h.game()->touchable);
    // OK must lead to the store page of this very app, built from APP_ID.
    auto ok = okCentre(*h.main().popMsg());
    h.tapWindow(ok.x, ok.y);
    EXPECT_EQ(h.traceOf("openURL", {{"url", "market://details?id=" + Main::APP_ID}}).size(), 1u);
}

TEST_F(ServerProtocol, EveryFaultOfTheServerEndsInItsPopupAndNothingCrashes) {
    // `step` is the last versionCheck step expected in the trace, `popup` the type of the popup
    // left open.
    struct Case {
        lumosrv::Fault fault;
        const char* step;
        const char* popup;  // "" for none
    } cases[] = {
        {lumosrv::Fault::Refuse, "failed", "conn_err2"},
        {lumosrv::Fault::Status500, "failed", "conn_err2"},
        {lumosrv::Fault::Html, "failed", "conn_err2"},
        {lumosrv::Fault::Truncated, "failed", "conn_err2"},
        {lumosrv::Fault::Huge, "failed", "conn_err2"},
        // Members of the wrong type read as missing: the game goes on with no configuration.
        {lumosrv::Fault::WrongTypes, "setUp", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(lumosrv::faultName(c.fault));
        // Declared before the harness and so destroyed after it: the game is gone before its
        // server stops. The fault's name also keeps the directories of the cases apart.
        TestServer server(lumosrv::faultName(c.fault), {}, c.fault);
        GameHarness h(server.options());
        h.toTitle();
        EXPECT_EQ(lastStep(h), c.step);
        EXPECT_FALSE(loadingShown(h));
        // For "" the first character is 0, so the popup must be hidden; its type is then not
        // compared.
        EXPECT_EQ(h.main().popMsg()->visible, *c.popup != 0);
        if (*c.popup) {
            EXPECT_EQ(h.main().popMsg()->type(), c.popup);
        }
        if (c.fault == lumosrv::Fault::Refuse) {
            // Two reports in a row share the connection: only the second's failure is handled.
            h.clearTrace();
            ConnectMgr::getInstance().connAdZem("adzem_view", "p", 1, 1);
            ConnectMgr::getInstance().connAdZem("adzem_view", "p", 2, 2);
            ASSERT_TRUE(h.framesUntil([&] { return !h.traceOf("adZemReportFailed").empty(); }));
            // Leaves time for a second failure to be recorded, so that the count of one means
            // something.
            h.frames(10);
            EXPECT_EQ(h.traceOf("adZemReportFailed").size(), 1u);
            EXPECT_EQ(h.main().popMsg()->type(), "conn_err");
            // The open popup is now "conn_err": its OK closes it.
            h.main().showPopup("conn_err2");
            // The button is looked up after showPopup, because the popup now shows "conn_err2",
            // whose OK asks the app to quit.
            auto ok = okCentre(*h.main().popMsg());
            h.tapWindow(ok.x, ok.y);
            h.frames(1);
            EXPECT_TRUE(eng::Runtime::shared().quitRequested());
        }
    }
}

TEST_F(ServerProtocol, ASlowAnswerPastTheTimeOutFailsWhileFramesKeepComing) {
    // The answer takes 30 seconds and the client gives up after 2, so the failure can only come
    // from the time-out. The time-out is set before the game starts, ahead of its first request.
    TestServer server("slow", {}, lumosrv::Fault::Slow, 30);
    eng::Http::shared().setTimeout(2.0);
    GameHarness h(server.options());
    // As in a window: headless frames would otherwise wait for the answer to keep runs the same.
    eng::Http::shared().setLockstep(false);
    // Lets the game get as far as sending the version check; waiting for its failure begins
    // afterwards.
    h.wait(1.0);
    auto sent = h.traceOf("versionCheck", {{"step", "sent"}});
    ASSERT_EQ(sent.size(), 1u);
    const double sentAt = sent[0]["t"];
    // The predicate doubles as a stopwatch: each call measures the real time since the call
    // before. The first call has no frame behind it and is left out of `longest`.
    int frames = 0;
    double longest = 0;
    auto last = std::chrono::steady_clock::now();
    ASSERT_TRUE(h.framesUntil([&] {
        auto now = std::chrono::steady_clock::now();
        if (frames++ > 0)
            longest = std::max(longest, std::chrono::duration<double>(now - last).count());
        last = now;
        return lastStep(h) == "failed";
    }));
    // A blocked UI thread would show as one frame lasting the whole two seconds.
    EXPECT_LT(longest, 1.0);
    EXPECT_GE(frames, 10);
    EXPECT_GT(h.time(), sentAt);
    EXPECT_EQ(h.main().popMsg()->type(), "conn_err2");
}

TEST(ServerProgram, TheStandaloneServerAnswersAGameGivenItsAddressAsTheCaseAskedFor) {
    const auto dir = tempDir("standalone");
    const std::string exe = std::string(LUMO_TEST_BINARY_DIR) + "/lumo-server";
    const std::string db = (dir / "standalone.db").string();
    // The child writes its standard output into this pipe: out[1] becomes its descriptor 1, and
    // its copy of the reading end out[0] is closed.
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // One of its cases, as a maker would try it out.
    std::vector<std::string> args = {exe, "--port", "0", "--db", db, "--variant", "bannerTop"};
    // posix_spawn wants writable char pointers ending in a null one. They point into the strings
    // of `args`, which must stay alive and unchanged until the call.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // Once the child exits, reading ends only if nobody holds the writing end; with this copy
    // open, the later read to the end would never return.
    close(out[1]);
    // The stream takes over out[0], so fclose() below closes the descriptor too.
    FILE* log = fdopen(out[0], "r");
    char line[512] = {};
    std::string url;
    // Port 0 lets the system choose, so the address has to be read from the server's output. This
    // also waits until the server is listening, and ends with an empty `url` if the server exits
    // first.
    while (url.empty() && fgets(line, sizeof line, log)) {
        std::string text = line;
        const std::string mark = "listening on ";
        if (auto at = text.find(mark); at != std::string::npos) {
            url = text.substr(at + mark.size());
            // Cuts at the first comma, space or line end: "URL, more text" leaves "URL".
            url = url.substr(0, url.find_first_of(", \n"));
        }
    }
    ASSERT_FALSE(url.empty());
    {
        // The inner block ends the game before the server is told to stop.
        GameHarness::Options o;
        o.server = url;
        GameHarness h(o);
        h.toTitle();
        EXPECT_EQ(lastStep(h), "setUp");
        EXPECT_EQ(h.traceOf("versionCheck", {{"step", "setUp"}})[0]["bannerTop"], true);
        EXPECT_TRUE(h.traceOf("server").empty());  // no embedded server beside it
    }
    std::string rest;
    // The order matters: signal first, then read until the child closes its output, then waitpid.
    // Waiting before reading could hang if the child were blocked on a full pipe.
    kill(pid, SIGTERM);
    while (fgets(line, sizeof line, log)) rest += line;
    fclose(log);
    int status = 0;
    waitpid(pid, &status, 0);
    // A process killed by the signal itself would not count as exited, so this requires an orderly
    // shutdown with status 0.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_NE(rest.find("version check /minigame/game_action6.php gid=M0417"), std::string::npos)
        << rest;
    EXPECT_EQ(dbRows(db, "SELECT gid FROM version_checks").size(), 1u);
    std::error_code ec;
    fs::remove_all(dir, ec);
}

// GET of `path` from the server at `base`.
httplib::Result fetch(const std::string& base, const std::string& path) {
    // The result is empty when no response came, and `->` needs one. The time-outs keep a silent
    // server from holding up the test.
    httplib::Client client(base);
    client.set_connection_timeout(5);
    client.set_read_timeout(5);
    return client.Get(path);
}

TEST(ServerProgram, TheGameAloneTalksToItsEmbeddedServer) {
    {
        // No server address is given, so the game starts its own. The block destroys the harness
        // before the last check, which looks at the address after the app has ended.
        GameHarness h;
        h.toTitle();
        auto server = h.traceOf("server");
        ASSERT_EQ(server.size(), 1u);
        const std::string base = server[0]["url"];
        // rfind with position 0 looks only at the start of the string, which makes it a test for
        // the prefix; the port behind it varies.
        EXPECT_EQ(base.rfind("http://127.0.0.1:", 0), 0u);
        EXPECT_EQ(lastStep(h), "setUp");
        const auto db = eng::Runtime::shared().privateStorage() / "lumo-server.db";
        EXPECT_EQ(dbRows(db, "SELECT adid FROM version_checks").size(), 1u);
        // The shipped content's version is the game's own.
        EXPECT_DOUBLE_EQ(ConnectMgr::getInstance().versionResult()->version, Main::GAME_VERSION);

        // The more-games button leads to the server's page of the maker's games, in Korean here,
        // with banners that load.
        h.tapOn("moreGamesM");
        const auto opened = h.traceOf("openURL");
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0]["url"], base + "?LANG=ko");
        // The opened address has no path; an HTTP client asks for "/" in that case, so the slash
        // is written out here.
        const auto page = fetch(base, "/?LANG=ko");
        ASSERT_TRUE(page);
        EXPECT_EQ(page->status, 200);
        EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
        for (const char* part : {"<html lang=\"ko\">", "푸딩 연구소",
                                 "href=\"market://details?id=air.com.zem.PuddingLab\"",
                                 "/minigame/housead/pudding_banner.png\""})
            EXPECT_NE(page->body.find(part), std::string::npos) << part << " in " << page->body;
        const auto banner = fetch(base, "/minigame/housead/pudding_banner.png");
        ASSERT_TRUE(banner);
        EXPECT_EQ(banner->status, 200);
        EXPECT_NE(fetch(base, "/?LANG=en")->body.find("Pudding Lab"), std::string::npos);
    }
    // The address of the stopped server goes with the app.
    EXPECT_EQ(ConnectMgr::baseUrl(), "");
}

TEST(ServerProgram, MoreGamesPageEscapesTitlesAndLeavesOutOddLinks) {
    // X1 has characters to escape in both titles, X2 has a link that is neither a store nor a web
    // address, and X3 lacks an English title.
    TestServer server(
        "moregames",
        {{"housead_list",
          {{{"code", "X1"},
            {"url", "market://details?id=air.com.zem.Gimbap"},
            {"img", "gimbap.png"},
            {"title", "김밥 & <떡>"},
            {"title_e", "Rice \"Rolls\" & <Cakes>"}},
           {{"code", "X2"}, {"url", "javascript:alert(1)"}, {"title", "나쁨"}, {"title_e", "Bad"}},
           {{"code", "X3"}, {"url", "https://example.com/g"}, {"title", "웹 게임"}}}}});
    const std::string base = server.server->baseUrl();
    // `has` lists text the page must contain, `hasNot` text it must not. Looking for the raw "<떡>"
    // as well shows that the title does not also appear unescaped.
    struct Case {
        std::string query;
        std::vector<std::string> has, hasNot;
    } cases[] = {
        {"/?LANG=ko", {"김밥 &amp; &lt;떡&gt;", "웹 게임"}, {"<떡>", "javascript", "나쁨"}},
        // English falls back to the Korean title where a game has none.
        {"/?LANG=en", {"Rice &quot;Rolls&quot; &amp; &lt;Cakes&gt;", "웹 게임"}, {"Bad"}},
        {"/", {"<html lang=\"en\">", "Rice &quot;Rolls&quot;"}, {"<Cakes>"}},
    };
    for (const auto& c : cases) {
        const auto page = fetch(base, c.query);
        ASSERT_TRUE(page) << c.query;
        EXPECT_EQ(page->status, 200) << c.query;
        for (const auto& part : c.has)
            EXPECT_NE(page->body.find(part), std::string::npos) << part << " in " << c.query;
        for (const auto& part : c.hasNot)
            EXPECT_EQ(page->body.find(part), std::string::npos) << part << " in " << c.query;
    }
    // A path the server does not know must give 404, not the page of games.
    EXPECT_EQ(fetch(base, "/nothing-here")->status, 404);
}

}  // namespace

// A house ad whose link is 10,000 characters: the banner shows, and the touch that would open
// its link is refused like any other bad link.
TEST_F(ServerProtocol, AHouseAdLinkOverTwoThousandCharactersIsRefusedWhenTouched) {
    std::ifstream in(lumosrv::Server::defaultContent(LUMO_TEST_DATA_DIR));
    // Takes the shipped ads and changes only their links, in every one of them, so it does not
    // matter which ad the banner shows.
    auto ads = nlohmann::json::parse(in)["result"]["housead_list"];
    for (auto& ad : ads) ad["url"] = "https://example.com/" + std::string(10000, 'a');
    TestServer server("longlink", {{"housead_list", ads}, {"housealert_prob", 0}});
    GameHarness h(server.options());
    h.toTitle();
    ASSERT_TRUE(h.framesUntil([&] { return h.shown("houseAdBanner"); }, 10));
    // Clears what was recorded on the way here, so the refusal counted below comes from this tap.
    h.clearTrace();
    h.tapOn("houseAdBanner");
    EXPECT_TRUE(h.traceOf("openURL").empty());
    EXPECT_EQ(h.traceOf("openURLRefused").size(), 1u);
}
