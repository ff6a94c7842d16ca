// The web build served by lumo-server: what a browser is sent for each file, when it may keep
// it, and that no request reaches past the site folder. Requests go over a raw socket so that
// the exact target and headers are the test's own.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <map>

#include "server/Server.h"
#include "server/StaticSite.h"

namespace fs = std::filesystem;

namespace {

struct Answer {
    int status = 0;
    std::multimap<std::string, std::string> headers;  // names in lower case
    std::string body;

    std::string header(const std::string& name) const {
        auto it = headers.find(name);
        return it == headers.end() ? "" : it->second;
    }
};

Answer send(int port, const std::string& requestLine, const std::string& headers = "",
            const std::string& body = "") {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        ADD_FAILURE() << "cannot connect to " << port;
        return {};
    }
    const std::string request = requestLine + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers +
                                "Connection: close\r\n\r\n" + body;
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    std::string raw;
    char buf[65536];
    for (ssize_t n; (n = ::recv(fd, buf, sizeof buf, 0)) > 0;) raw.append(buf, n);
    ::close(fd);

    Answer a;
    const auto end = raw.find("\r\n\r\n");
    if (raw.size() < 12 || end == std::string::npos) return a;
    a.status = std::stoi(raw.substr(9, 3));
    size_t at = raw.find("\r\n") + 2;
    while (at < end) {
        const auto eol = raw.find("\r\n", at);
        const std::string line = raw.substr(at, eol - at);
        const auto colon = line.find(':');
        std::string name = line.substr(0, colon);
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        a.headers.emplace(name, line.substr(line.find_first_not_of(' ', colon + 1)));
        at = eol + 2;
    }
    a.body = raw.substr(end + 4);
    return a;
}

void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// A site as the web build lays it out (with stand-in bytes), a secret beside it, and the real
// server answering from both.
class StaticSiteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        _dir = fs::temp_directory_path() /
               ("lumo-site-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_dir);
        site = _dir / "site";
        write(_dir / "secret.txt", "SECRET");
        write(site / "index.html", "<title>page</title>");
        write(site / "lumo.js", "js");
        write(site / "lumo.wasm", "wasm-identity");
        write(site / "lumo.wasm.br", "wasm-br");
        write(site / "lumo.wasm.gz", "wasm-gz");
        write(site / "lumo.data", "data-identity");
        write(site / "lumo.data.gz", "data-gz");
        write(site / "manifest.webmanifest", "{}");
        write(site / "sw.js", "sw");
        write(site / "icons/icon-192.png", "png");
        write(site / "icons/icon.svg", "<svg/>");
        write(site / "app.3f2a9c1b.js", "versioned");
        write(site / "docs/index.html", "docs page");
        write(site / "minigame/game_action6.php", "site file posing as the API");
        fs::create_directory_symlink(_dir, site / "out");
        fs::create_symlink(_dir / "secret.txt", site / "leak.txt");
        write(site / "page.txt", "page");
        fs::create_symlink(_dir / "secret.txt", site / "page.txt.gz");

        lumosrv::ServerOptions o;
        o.content = lumosrv::Server::defaultContent(LUMO_TEST_DATA_DIR);
        o.db = _dir / "reports.db";
        o.site = site;
        o.log = false;
        _server = std::make_unique<lumosrv::Server>(o);
        _server->start();
        port = _server->port();
    }
    void TearDown() override {
        _server.reset();
        fs::remove_all(_dir);
    }

    fs::path site;
    int port = 0;

  private:
    fs::path _dir;
    std::unique_ptr<lumosrv::Server> _server;
};

TEST_F(StaticSiteTest, EachFileGoesWithItsTypeEncodingAndCaching) {
    struct Case {
        const char* path;
        const char* acceptEncoding;
        const char* type;
        const char* encoding;
        const char* body;
        const char* cache;
        bool vary;
    };
    const char* revalidate = "no-cache";
    const char* year = "public, max-age=31536000, immutable";
    const Case cases[] = {
        {"/index.html", "gzip, deflate, br", "text/html; charset=utf-8", "", "<title>page</title>",
         revalidate, false},
        {"/lumo.js", "br", "text/javascript; charset=utf-8", "", "js", revalidate, false},
        {"/lumo.wasm", "gzip, deflate, br", "application/wasm", "br", "wasm-br", revalidate, true},
        {"/lumo.wasm", "gzip, deflate", "application/wasm", "gzip", "wasm-gz", revalidate, true},
        {"/lumo.wasm", "br;q=0.5, gzip", "application/wasm", "gzip", "wasm-gz", revalidate, true},
        {"/lumo.wasm", "br;q=0, gzip;q=0", "application/wasm", "", "wasm-identity", revalidate,
         true},
        {"/lumo.wasm", "", "application/wasm", "", "wasm-identity", revalidate, true},
        {"/lumo.wasm", "*", "application/wasm", "br", "wasm-br", revalidate, true},
        {"/lumo.data", "br", "application/octet-stream", "", "data-identity", revalidate, true},
        {"/lumo.data", "gzip", "application/octet-stream", "gzip", "data-gz", revalidate, true},
        {"/manifest.webmanifest", "", "application/manifest+json", "", "{}", revalidate, false},
        {"/sw.js", "", "text/javascript; charset=utf-8", "", "sw", revalidate, false},
        {"/icons/icon-192.png", "", "image/png", "", "png", revalidate, false},
        {"/icons/icon.svg", "gzip", "image/svg+xml", "", "<svg/>", revalidate, false},
        {"/app.3f2a9c1b.js", "", "text/javascript; charset=utf-8", "", "versioned", year, false},
        {"/docs/", "", "text/html; charset=utf-8", "", "docs page", revalidate, false},
        {"/lumo%2Ewasm", "", "application/wasm", "", "wasm-identity", revalidate, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " accepting '" + c.acceptEncoding + "'");
        const std::string accept =
            *c.acceptEncoding ? std::string("Accept-Encoding: ") + c.acceptEncoding + "\r\n" : "";
        const Answer a = send(port, std::string("GET ") + c.path, accept);
        EXPECT_EQ(a.status, 200);
        EXPECT_EQ(a.header("content-type"), c.type);
        EXPECT_EQ(a.headers.count("content-encoding"), *c.encoding ? 1u : 0u);
        EXPECT_EQ(a.header("content-encoding"), c.encoding);
        EXPECT_EQ(a.body, c.body);
        EXPECT_EQ(a.header("content-length"), std::to_string(std::string(c.body).size()));
        EXPECT_EQ(a.header("cache-control"), c.cache);
        EXPECT_EQ(a.header("vary"), c.vary ? "Accept-Encoding" : "");
        EXPECT_FALSE(a.header("etag").empty());
        EXPECT_FALSE(a.header("last-modified").empty());
    }
    const Answer head = send(port, "HEAD /lumo.wasm", "Accept-Encoding: br\r\n");
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.header("content-length"), "7");
    EXPECT_EQ(head.header("content-encoding"), "br");
    EXPECT_EQ(head.body, "");
}

TEST_F(StaticSiteTest, ARevalidatedFileIsNotSentAgainUntilItChanges) {
    const auto past = fs::file_time_type::clock::now() - std::chrono::hours(48);
    fs::last_write_time(site / "lumo.wasm", past);
    fs::last_write_time(site / "lumo.wasm.br", past);
    const Answer first = send(port, "GET /lumo.wasm", "Accept-Encoding: br\r\n");
    const Answer plain = send(port, "GET /lumo.wasm");
    const std::string etag = first.header("etag");
    ASSERT_FALSE(etag.empty());
    // Each encoding is a representation of its own.
    EXPECT_NE(plain.header("etag"), etag);

    Answer again = send(port, "GET /lumo.wasm",
                        "Accept-Encoding: br\r\nIf-None-Match: \"other\", " + etag + "\r\n");
    EXPECT_EQ(again.status, 304);
    EXPECT_EQ(again.body, "");
    EXPECT_EQ(again.header("etag"), etag);
    EXPECT_EQ(again.header("vary"), "Accept-Encoding");
    EXPECT_EQ(send(port, "GET /lumo.wasm", "If-None-Match: " + etag + "\r\n").status, 200);
    EXPECT_EQ(
        send(port, "GET /lumo.wasm", "If-Modified-Since: " + first.header("last-modified") + "\r\n")
            .status,
        304);
    EXPECT_EQ(
        send(port, "GET /lumo.wasm", "If-Modified-Since: Thu, 01 Jan 1970 00:00:00 GMT\r\n").status,
        200);
    EXPECT_EQ(send(port, "GET /lumo.wasm", "If-Modified-Since: garbage\r\n").status, 200);

    write(site / "lumo.wasm.br", "wasm-br-new");
    again = send(port, "GET /lumo.wasm", "Accept-Encoding: br\r\nIf-None-Match: " + etag + "\r\n");
    EXPECT_EQ(again.status, 200);
    EXPECT_EQ(again.body, "wasm-br-new");
    EXPECT_NE(again.header("etag"), etag);
}

TEST_F(StaticSiteTest, NoRequestReachesPastTheFolder) {
    const char* targets[] = {
        "/../secret.txt",
        "/%2e%2e/secret.txt",
        "/%2E%2E%2Fsecret.txt",
        "/icons/..%2f..%2fsecret.txt",
        "/icons/%2e%2e/%2e%2e/secret.txt",
        "/..%5csecret.txt",
        "//etc/passwd",
        "/%2fetc%2fpasswd",
        "/out/secret.txt",
        "/leak.txt",
        "/index.html%00.png",
    };
    for (const char* target : targets) {
        SCOPED_TRACE(target);
        const Answer a = send(port, std::string("GET ") + target, "Accept-Encoding: gzip\r\n");
        EXPECT_TRUE(a.status == 404 || a.status == 400) << a.status;
        EXPECT_EQ(a.body.find("SECRET"), std::string::npos);
        EXPECT_EQ(a.body.find("root:"), std::string::npos);
    }
    // A sibling that leads out is as if it were not there.
    const Answer page = send(port, "GET /page.txt", "Accept-Encoding: gzip\r\n");
    EXPECT_EQ(page.status, 200);
    EXPECT_EQ(page.body, "page");
    EXPECT_EQ(page.header("content-encoding"), "");
}

TEST_F(StaticSiteTest, TheApiAnswersFirst) {
    const Answer more = send(port, "GET /?LANG=en");
    EXPECT_EQ(more.status, 200);
    EXPECT_EQ(more.body.find("<title>page</title>"), std::string::npos);
    EXPECT_NE(more.header("content-type").find("text/html"), std::string::npos);

    const std::string form = "myObject=%7B%22info%22%3A%7B%22gid%22%3A%22x%22%7D%7D";
    const Answer check = send(port, "POST /minigame/game_action6.php",
                              "Content-Type: application/x-www-form-urlencoded\r\n"
                              "Content-Length: " +
                                  std::to_string(form.size()) + "\r\n",
                              form);
    EXPECT_EQ(check.status, 200);
    EXPECT_NE(check.body.find("\"result\""), std::string::npos);

    EXPECT_EQ(send(port, "GET /minigame/game_action6.php").status, 404);
    EXPECT_EQ(send(port, "GET /minigame/house_icon_log.php?gid=1&c_type=2").body, "ok");
    EXPECT_EQ(send(port, "GET /nothing-here.js").status, 404);
    EXPECT_EQ(send(port, "POST /index.html", "Content-Length: 0\r\n").status, 404);

    const Answer folder = send(port, "GET /docs");
    EXPECT_EQ(folder.status, 301);
    EXPECT_EQ(folder.header("location"), "/docs/");
}

TEST(StaticSiteNames, EncodingsAndVersionedNames) {
    using lumosrv::StaticSite;
    const std::pair<const char*, std::vector<std::string>> accepts[] = {
        {"gzip, deflate, br", {"br", "gzip"}},
        {"gzip;q=1.0, br;q=0.5", {"gzip", "br"}},
        {"br;q=0, gzip", {"gzip"}},
        {"*;q=0, GZIP", {"gzip"}},
        {"*", {"br", "gzip"}},
        {"x-gzip", {"gzip"}},
        {"identity", {}},
        {"", {}},
    };
    for (const auto& [header, want] : accepts)
        EXPECT_EQ(StaticSite::acceptedEncodings(header), want) << header;
    EXPECT_TRUE(StaticSite::isVersioned("lumo.3f2a9c1b.wasm"));
    EXPECT_TRUE(StaticSite::isVersioned("atlas-0123456789abcdef.png"));
    EXPECT_FALSE(StaticSite::isVersioned("lumo.wasm"));
    EXPECT_FALSE(StaticSite::isVersioned("icon-192.png"));
    EXPECT_FALSE(StaticSite::isVersioned("index.3f2a9c1b.html"));

    EXPECT_THROW(StaticSite(fs::temp_directory_path() / "lumo-no-such-site"), std::runtime_error);
}

}  // namespace
