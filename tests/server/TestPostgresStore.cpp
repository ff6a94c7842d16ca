// The PostgreSQL backend against a real PostgreSQL: the same rows and the same maker's queries
// as the SQLite file, servers sharing one database, and a database that goes away and comes back.
#include <gtest/gtest.h>

#include <thread>

#include "LocalServer.h"
#include "PostgresCluster.h"

namespace {

const nlohmann::json kReport = {{"info",
                                 {{"flag", "install_click"},
                                  {"uid", "dev-1"},
                                  {"appid", "app.x"},
                                  {"adid", "ad-1"},
                                  {"gcode", "M0417"},
                                  {"reward_type", 1},
                                  {"reward_code", 3},
                                  {"reward_app", "p.q"}}}};

void play(LocalServer& s) {
    EXPECT_EQ(s.versionCheck(), 200);
    EXPECT_EQ(s.post(lumosrv::Server::REPORT_PATH, kReport), 200);
    auto bad = kReport;
    bad["info"]["reward_code"] = "3; DROP TABLE reports";
    EXPECT_EQ(s.post(lumosrv::Server::REPORT_PATH, bad), 400);
    httplib::Client client("127.0.0.1", s.port());
    auto res = client.Get("/minigame/house_icon_log.php?gid=M0501&c_type=banner&ran=0.3");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
}

}  // namespace

TEST(PostgresStore, TheSameRowsAndQueriesAsTheSqliteFile) {
    PostgresCluster pg("same");
    LocalServer onPg("pg", [&](lumosrv::ServerOptions& o) { o.db = pg.address(); });
    LocalServer onFile("file");
    play(onPg);
    play(onFile);
    const std::vector<std::string> queries = {
        "SELECT path, gid, pub, adid FROM version_checks",
        "SELECT flag, uid, appid, adid, gcode, reward_type, reward_code, reward_app, has_value "
        "FROM reports",
        "SELECT gid, c_type FROM clicks",
        "SELECT flag, COUNT(*) AS n FROM reports WHERE time >= '2000-01-01 00:00:00' GROUP BY flag",
        "SELECT COUNT(*) AS n FROM version_checks WHERE substr(time, 1, 10) = substr(" +
            std::string("(SELECT MAX(time) FROM version_checks), 1, 10)"),
    };
    for (const auto& sql : queries) {
        SCOPED_TRACE(sql);
        const auto want = onFile.rows(sql);
        ASSERT_FALSE(want.empty());
        EXPECT_EQ(pg.rows(sql), want);
    }
    // The time column reads as the same UTC text on both.
    EXPECT_EQ(pg.rows("SELECT time FROM reports")[0]["time"].size(), 19u);
    EXPECT_EQ(onFile.rows("SELECT time FROM reports")[0]["time"].size(), 19u);
}

TEST(PostgresStore, ServersSharingOneDatabaseLoseNoRow) {
    PostgresCluster pg("shared");
    LocalServer a("a", [&](lumosrv::ServerOptions& o) { o.db = pg.address(); });
    LocalServer b("b", [&](lumosrv::ServerOptions& o) { o.db = pg.address(); });
    std::atomic<int> answered = 0;
    std::vector<std::thread> clients;
    for (LocalServer* s : {&a, &b, &a, &b})
        clients.emplace_back([&answered, s] {
            for (int i = 0; i < 50; ++i) answered += s->versionCheck() == 200;
        });
    for (auto& c : clients) c.join();
    EXPECT_EQ(answered, 200);
    EXPECT_EQ(pg.rows("SELECT COUNT(*) AS n FROM version_checks")[0]["n"], "200");
    EXPECT_EQ(a.server().counts().rowsStored + b.server().counts().rowsStored, 200u);
}

TEST(PostgresStore, ADatabaseThatGoesAwayCostsRowsNotAnswersAndIsReachedAgain) {
    PostgresCluster pg("away");
    LocalServer s("away", [&](lumosrv::ServerOptions& o) { o.db = pg.address(); });
    ASSERT_EQ(s.post(lumosrv::Server::REPORT_PATH, kReport), 200);
    pg.stop();
    EXPECT_EQ(s.post(lumosrv::Server::REPORT_PATH, kReport), 500);
    EXPECT_EQ(s.versionCheck(), 200);
    EXPECT_EQ(s.server().counts().rowsLost, 2u);
    ASSERT_TRUE(pg.start());
    EXPECT_EQ(s.post(lumosrv::Server::REPORT_PATH, kReport), 200);
    EXPECT_EQ(pg.rows("SELECT COUNT(*) AS n FROM reports")[0]["n"], "2");
}
