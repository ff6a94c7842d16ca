// The deployment example as a maker would start it: nodes on one PostgreSQL behind haproxy.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdlib>
#include <random>

#include "LocalServer.h"

namespace {

bool portFree(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool free = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return free;
}

// The first of `count` ports in a row that nobody holds, from a random start: other test runs
// on the machine look for ports too.
int freeRange(int count) {
    std::random_device random;
    for (int base = 20000 + static_cast<int>(random() % 30000); base < 60000; base += count) {
        bool all = true;
        for (int p = base; p < base + count && all; ++p) all = portFree(p);
        if (all) return base;
    }
    return 0;
}

}  // namespace

TEST(Deploy, TheBalancedNodesAnswerThroughHaproxyAndStoreEveryRowOnce) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("lumo-deploy-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all |
                                          std::filesystem::perms::group_exec |
                                          std::filesystem::perms::others_exec);
    const std::string script = std::string(LUMO_TEST_SOURCE_DIR) + "/deploy/run-local.sh";
    // A port found free may be taken before the nodes bind it: a few tries, each in its own
    // folder.
    int port = 0;
    std::string stop;
    for (int attempt = 0; attempt < 5 && port == 0; ++attempt) {
        const int base = freeRange(20);
        const std::string cluster = dir.string() + "/c" + std::to_string(attempt);
        const std::string start = script + " start " + cluster + " 2 " + std::to_string(base) +
                                  " " + LUMO_TEST_BINARY_DIR + "/lumo-server > /dev/null 2>&1";
        if (std::system(start.c_str()) == 0) {
            port = base;
            stop = script + " stop " + cluster + " > /dev/null 2>&1";
        }
    }
    ASSERT_NE(port, 0) << "the example never started";
    // Stopped on every way out, so that a failure leaves no process behind.
    std::unique_ptr<const std::string, void (*)(const std::string*)> stopper(
        &stop, [](const std::string* command) { std::system(command->c_str()); });

    httplib::Client client("127.0.0.1", port);
    const std::string record =
        R"({"info":{"gid":"M0417","flag":"verchk","pub":"ZEM"},"value":{"adid":"a"}})";
    int answered = 0;
    for (int i = 0; i < 20; ++i) {
        auto res = client.Post("/minigame/game_action6.php?ran=0.1",
                               httplib::Params{{"myObject", record}});
        answered += res && res->status == 200 && res->body.find("\"result\"") != std::string::npos;
    }
    EXPECT_EQ(answered, 20);
    auto big = client.Post("/minigame/adzem_action.php?ran=0.1", std::string(70000, 'a'),
                           "application/x-www-form-urlencoded");
    ASSERT_TRUE(big);
    EXPECT_EQ(big->status, 413);

    int perNode[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        httplib::Client node("127.0.0.1", port + 10 + i);
        auto status = node.Get("/status");
        ASSERT_TRUE(status);
        perNode[i] = nlohmann::json::parse(status->body)["rows_stored"].get<int>();
    }
    EXPECT_EQ(perNode[0] + perNode[1], 20);
    EXPECT_GT(perNode[0], 0) << "both nodes take requests";
    EXPECT_GT(perNode[1], 0);

    stopper.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
