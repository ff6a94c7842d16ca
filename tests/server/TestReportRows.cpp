#include <gtest/gtest.h>

#include "LocalServer.h"

namespace {

nlohmann::json reportRecord(const nlohmann::json& changes = nlohmann::json::object()) {
    nlohmann::json info = {{"flag", "install_click"}, {"uid", "dev-1"},     {"appid", "app.x"},
                           {"adid", "ad-1"},          {"gcode", "M0417"},   {"reward_type", 1},
                           {"reward_code", 3},        {"reward_app", "p.q"}};
    for (const auto& [key, value] : changes.items()) {
        if (value.is_null())
            info.erase(key);
        else
            info[key] = value;
    }
    return {{"info", info}};
}

}  // namespace

TEST(ReportRows, EveryKnownFlagIsStoredWithItsNumbers) {
    LocalServer s("flags");
    const std::vector<std::pair<std::string, nlohmann::json>> good = {
        {"adzem_view", {{"flag", "adzem_view"}, {"reward_type", 2}, {"reward_code", 2}}},
        {"install_click", {{"reward_code", "2147483647"}}},
        {"run_reward", {{"flag", "run_reward"}, {"reward_type", 2}, {"reward_code", 0}}},
        {"install_reward", {{"flag", "install_reward"}, {"reward_code", 1}}},
    };
    for (const auto& [name, changes] : good)
        EXPECT_EQ(s.post(lumosrv::Server::REPORT_PATH, reportRecord(changes)), 200) << name;
    auto rows = s.rows("SELECT flag, reward_type, reward_code FROM reports ORDER BY id");
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1]["reward_code"], "2147483647");
    EXPECT_EQ(rows[2]["flag"], "run_reward");
    EXPECT_EQ(rows[2]["reward_type"], "2");
}

TEST(ReportRows, ABadFieldIsRefusedAndNothingIsStored) {
    LocalServer s("bad");
    const std::vector<std::pair<std::string, nlohmann::json>> bad = {
        {"unknown flag", {{"flag", "verchk"}}},
        {"no flag", {{"flag", nullptr}}},
        {"flag not text", {{"flag", 1}}},
        {"code as a huge real", {{"reward_code", 1e300}}},
        {"code as the text of a real", {{"reward_code", "1e300"}}},
        {"code with SQL after it", {{"reward_code", "1; DROP TABLE reports"}}},
        {"code with a fraction", {{"reward_code", 2.5}}},
        {"code negative", {{"reward_code", -1}}},
        {"code past 32 bits", {{"reward_code", 4294967296LL}}},
        {"code absent", {{"reward_code", nullptr}}},
        {"code empty text", {{"reward_code", ""}}},
        {"code a list", {{"reward_code", {3}}}},
        {"type negative", {{"reward_type", -1}}},
        {"type 3", {{"reward_type", 3}}},
        {"type as text with spaces", {{"reward_type", " 1"}}},
        {"type true", {{"reward_type", true}}},
    };
    for (const auto& [name, changes] : bad)
        EXPECT_EQ(s.post(lumosrv::Server::REPORT_PATH, reportRecord(changes)), 400) << name;
    EXPECT_EQ(s.post(lumosrv::Server::REPORT_PATH, nlohmann::json::array({1})), 400);
    EXPECT_TRUE(s.rows("SELECT id FROM reports").empty());
    EXPECT_EQ(s.server().counts().rowsStored, 0u);
}

TEST(ReportRows, AFullDatabaseRefusesReportsWith500WhileVersionChecksStillAnswer) {
    // A cap of a few pages fills like a full disk: the insert itself fails.
    LocalServer s("full", [](lumosrv::ServerOptions& o) { o.dbMaxBytes = 6 * 4096; });
    const std::string filler(1500, 'x');
    int stored = 0, status = 200;
    for (int i = 0; i < 100 && status == 200; ++i) {
        status = s.post(lumosrv::Server::REPORT_PATH, reportRecord({{"reward_app", filler}}));
        stored += status == 200;
    }
    ASSERT_EQ(status, 500) << "the database never filled";
    EXPECT_EQ(s.rows("SELECT id FROM reports").size(), static_cast<size_t>(stored));

    // Version checks fill what the reports left; then none is stored, yet each is answered.
    for (int i = 0; i < 500 && s.server().counts().rowsLost == 1; ++i)
        ASSERT_EQ(s.versionCheck(), 200);
    ASSERT_EQ(s.server().counts().rowsLost, 2u);
    const auto checksBefore = s.server().counts().versionChecks;
    const auto lostBefore = s.server().counts().rowsLost;
    EXPECT_EQ(s.versionCheck(), 200);
    EXPECT_EQ(s.versionCheck(), 200);
    EXPECT_EQ(s.server().counts().versionChecks, checksBefore + 2);
    EXPECT_EQ(s.server().counts().rowsLost, lostBefore + 2);
    const auto log = s.log();
    const auto lost = std::count_if(log.begin(), log.end(), [](const std::string& line) {
        return line.rfind("version check", 0) == 0 && line.find("NOT stored") != std::string::npos;
    });
    EXPECT_EQ(lost, 3);

    std::string body;
    ASSERT_EQ(s.post("/status", {}, &body), 404);  // the counters are read with a GET
    httplib::Client client("127.0.0.1", s.port());
    auto res = client.Get(lumosrv::Server::STATUS_PATH);
    ASSERT_TRUE(res);
    auto counts = nlohmann::json::parse(res->body);
    EXPECT_EQ(counts["version_checks"], checksBefore + 2);
    EXPECT_EQ(counts["rows_lost"], lostBefore + 2);
    EXPECT_EQ(counts["rows_stored"], stored + checksBefore - 1);
}

TEST(ReportRows, ConcurrentChecksAreAllStoredInTheWriteAheadLog) {
    LocalServer s("many");
    std::vector<std::thread> clients;
    std::atomic<int> answered = 0;
    for (int t = 0; t < 8; ++t)
        clients.emplace_back([&] {
            for (int i = 0; i < 25; ++i) answered += s.versionCheck() == 200;
        });
    for (auto& c : clients) c.join();
    EXPECT_EQ(answered, 200);
    EXPECT_EQ(s.rows("SELECT id FROM version_checks").size(), 200u);
    EXPECT_EQ(s.rows("PRAGMA journal_mode")[0]["journal_mode"], "wal");
}
