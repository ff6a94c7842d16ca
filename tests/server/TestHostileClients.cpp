// Clients that stall, trickle or send too much, against the real server over loopback: each
// costs the others nothing, and the version check that the game waits for still answers.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "LocalServer.h"

namespace {

using Clock = std::chrono::steady_clock;

int connectTo(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    timeval tv{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    return fd;
}

bool sendAll(int fd, const std::string& bytes) {
    size_t at = 0;
    while (at < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
        if (n <= 0) return false;
        at += static_cast<size_t>(n);
    }
    return true;
}

// The status line's code of what the server sent before closing; 0 when nothing came.
int statusOf(int fd) {
    std::string raw;
    char buf[4096];
    for (ssize_t n;
         raw.find("\r\n") == std::string::npos && (n = ::recv(fd, buf, sizeof buf, 0)) > 0;)
        raw.append(buf, static_cast<size_t>(n));
    return raw.size() >= 12 && raw.rfind("HTTP/1.1 ", 0) == 0 ? std::stoi(raw.substr(9, 3)) : 0;
}

long residentKb() {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

std::string postHead(const std::string& path, const std::string& extra) {
    return "POST " + path + "?ran=0.1 HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
           "Content-Type: application/x-www-form-urlencoded\r\n" + extra + "\r\n";
}

}  // namespace

TEST(HostileClients, StalledAndTricklingClientsNeitherHoldWorkersNorMemory) {
    LocalServer s("hostile");
    const long before = residentKb();
    // 400 that connect and say nothing, 400 that stop inside their headers, 200 that announce
    // a body and never send it: a thousand in all, far more than there are workers.
    std::vector<int> idle, partial, trickling;
    for (int i = 0; i < 400; ++i) idle.push_back(connectTo(s.port()));
    for (int i = 0; i < 400; ++i) {
        partial.push_back(connectTo(s.port()));
        sendAll(partial.back(), "POST /minigame/game_action6.php HTTP/1.1\r\nHost: x");
    }
    for (int i = 0; i < 200; ++i) {
        trickling.push_back(connectTo(s.port()));
        sendAll(trickling.back(),
                postHead(lumosrv::Server::VERSION_PATH_ANDROID, "Content-Length: 1000\r\n"));
    }
    for (int fd : idle) ASSERT_GE(fd, 0);
    const auto opened = Clock::now();

    // While they trickle a byte each every 100 ms, checks answer at once.
    std::atomic<bool> done = false;
    std::thread trickle([&] {
        while (!done) {
            for (int fd : trickling) sendAll(fd, "x");
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    for (int i = 0; i < 5; ++i) {
        const auto start = Clock::now();
        EXPECT_EQ(s.versionCheck(), 200);
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(1)) << "check " << i;
    }
    EXPECT_LT(residentKb() - before, 32 * 1024) << "KB grown with a thousand clients open";

    // Every one of them is cut off by the request deadline: the partial ones with a 408.
    const int late = statusOf(trickling[0]);
    done = true;
    trickle.join();
    EXPECT_EQ(late, 408);
    EXPECT_LT(Clock::now() - opened, std::chrono::seconds(8));
    EXPECT_EQ(statusOf(partial[0]), 408);
    char byte;
    EXPECT_EQ(::recv(idle[0], &byte, 1, 0), 0) << "an idle connection is closed, not answered";
    for (auto* group : {&idle, &partial, &trickling})
        for (int fd : *group) ::close(fd);
    EXPECT_EQ(s.versionCheck(), 200);
}

TEST(HostileClients, BodiesPastTheCapAreRefusedWhileTheyArrive) {
    LocalServer s("bodies");
    const long before = residentKb();
    struct Case {
        const char* name;
        std::string head;
        bool sendsChunks;
        int status;
    };
    const std::vector<Case> cases = {
        {"a length past the cap",
         postHead(lumosrv::Server::REPORT_PATH, "Content-Length: 104857600\r\n"), false, 413},
        {"20 MB of chunks",
         postHead(lumosrv::Server::REPORT_PATH, "Transfer-Encoding: chunked\r\n"), true, 413},
        {"two lengths",
         postHead(lumosrv::Server::REPORT_PATH, "Content-Length: 1\r\nContent-Length: 2\r\n"),
         false, 400},
        {"an unknown coding", postHead(lumosrv::Server::REPORT_PATH, "Transfer-Encoding: gzip\r\n"),
         false, 501},
        {"headers without end", "GET / HTTP/1.1\r\nX-Pad: " + std::string(20000, 'a'), false, 431},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int fd = connectTo(s.port());
        ASSERT_TRUE(sendAll(fd, c.head));
        if (c.sendsChunks) {
            const std::string chunk = "10000\r\n" + std::string(0x10000, 'a') + "\r\n";
            // The server stops reading long before 20 MB; a send then fails.
            for (int i = 0; i < 320 && sendAll(fd, chunk); ++i) {
            }
        }
        EXPECT_EQ(statusOf(fd), c.status);
        ::close(fd);
    }
    EXPECT_LT(residentKb() - before, 16 * 1024) << "KB grown by refused bodies";
    EXPECT_TRUE(s.rows("SELECT id FROM reports").empty());
}

TEST(HostileClients, ASmallChunkedReportAndOneThatWaitsForContinueAreStored) {
    LocalServer s("chunked");
    const std::string form =
        "myObject=" + httplib::detail::encode_query_param(
                          R"({"info":{"flag":"adzem_view","reward_type":1,"reward_code":1}})");
    {
        const int fd = connectTo(s.port());
        std::ostringstream body;
        body << std::hex << 10 << "\r\n"
             << form.substr(0, 10) << "\r\n"
             << form.size() - 10 << "\r\n"
             << form.substr(10) << "\r\n0\r\n\r\n";
        sendAll(fd, postHead(lumosrv::Server::REPORT_PATH, "Transfer-Encoding: chunked\r\n") +
                        body.str());
        EXPECT_EQ(statusOf(fd), 200);
        ::close(fd);
    }
    {
        const int fd = connectTo(s.port());
        sendAll(fd,
                postHead(lumosrv::Server::REPORT_PATH, "Expect: 100-continue\r\nContent-Length: " +
                                                           std::to_string(form.size()) + "\r\n"));
        EXPECT_EQ(statusOf(fd), 100);
        sendAll(fd, form);
        EXPECT_EQ(statusOf(fd), 200);
        ::close(fd);
    }
    EXPECT_EQ(s.rows("SELECT id FROM reports").size(), 2u);
}
