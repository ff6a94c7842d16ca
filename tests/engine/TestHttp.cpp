/*
 * Sends requests through the shared HTTP client to a real server on loopback and checks what comes
 * back to the callbacks. The fixture starts the server before a test and joins its thread
 * afterwards; in between, a test queues its requests and calls pollUntil, which pumps
 * Http::shared().update() until the callbacks have filled the test's local variables. Callbacks
 * capture those locals by reference, so a test has to wait for its answers before it returns.
 * Settings of the client outlive a test and must be put back.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include "engine/net/Http.h"
#include "engine/runner/Trace.h"
#include "support/RecordedTrace.h"

using eng::Http;
using eng::HttpError;
using eng::HttpResponse;

namespace {

// A local server on a free port, answering on its own thread.
class HttpTest : public testing::Test {
  protected:
    void SetUp() override {
        // Joins the decoded values with a bar, so a field escaped wrongly on the way shows in the
        // answer's text.
        server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_param_value("myObject") + "|" + req.get_param_value("lang"),
                            "text/plain");
        });
        server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello", "text/plain");
        });
        // 3000 bytes lie above the 2000 byte cap that one test sets and far below the 8 MiB it
        // restores.
        server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(3000, 'x'), "text/plain");
        });
        // Reads png when a request arrives, not when the route is made, so SetUp can fill it
        // further down.
        server.Get("/png", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(png.begin(), png.end()), "image/png");
        });
        // One request per connection, so stop() does not wait out idle keep-alive sockets.
        server.set_keep_alive_max_count(1);
        // Binding comes before the thread starts, so url() has the real port as soon as SetUp
        // returns.
        port = server.bind_to_any_port("127.0.0.1");
        // Listening blocks until stop(), hence the thread; the wait that follows makes sure there
        // is a running server for stop() to end.
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        eng::BitmapData picture(3, 2, true, 0xFF336699);
        png = picture.encodePng();
    }
    void TearDown() override {
        // The order matters: join() first would wait forever on a thread that is still listening.
        server.stop();
        thread.join();
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }
    // Polls like the frame loop until `done` holds (bounded so a hang fails instead of blocking).
    template <class F>
    void pollUntil(F done) {
        // Gives up after 5000 rounds of at least 1 ms, so about five seconds or a little more. The
        // condition is tested before the first update, so one that already holds costs nothing.
        for (int i = 0; i < 5000 && !done(); ++i) {
            Http::shared().update();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The loop ends on success or on the count; asking once more tells which.
        ASSERT_TRUE(done());
    }

    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::vector<uint8_t> png;
};

}  // namespace

TEST_F(HttpTest, PostSendsFormFieldsAndIsTraced) {
    eng::Trace::startRecording();
    std::optional<HttpResponse> answer;
    const std::thread::id ui = std::this_thread::get_id();
    std::thread::id answeredOn;
    // The value holds a quote, an ampersand, an equals sign and spaces. Sent unescaped, it would
    // be cut at the ampersand and the echo would begin with {"a":"b and then the bar.
    Http::shared().post(
        url("/echo"), {{"myObject", "{\"a\":\"b & c=d\"}"}, {"lang", "ko 한"}},
        [&](const HttpResponse& r) {
            answer = r;
            answeredOn = std::this_thread::get_id();
        },
        [](const HttpError& e) { ADD_FAILURE() << e.message; });
    pollUntil([&] { return answer.has_value(); });
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->text(), "{\"a\":\"b & c=d\"}|ko 한");
    // The callback ran inside update() on the polling thread, so it can touch the test's variables
    // without a lock.
    EXPECT_EQ(answeredOn, ui);
    // Fatal on a wrong count, since the next line reads element 0.
    ASSERT_EQ(recordedTrace().size(), 1u);
    const auto line = recordedTrace()[0];
    EXPECT_EQ(line["kind"], "http");
    EXPECT_EQ(line["method"], "POST");
    EXPECT_EQ(line["url"], url("/echo"));
    EXPECT_EQ(line["fields"]["lang"], "ko 한");
    eng::Trace::stopRecording();
}

TEST_F(HttpTest, GetAnswersAndFailuresCarryStatus) {
    std::optional<HttpResponse> hello;
    std::optional<HttpError> missing, refused;
    Http::shared().get(
        url("/hello"), [&](const HttpResponse& r) { hello = r; }, [](const HttpError&) {});
    Http::shared().get(
        url("/nothing"), [](const HttpResponse&) { ADD_FAILURE() << "404 must fail"; },
        [&](const HttpError& e) { missing = e; });
    // Port 1 on loopback refuses connections.
    Http::shared().get(
        "http://127.0.0.1:1/x", [](const HttpResponse&) { ADD_FAILURE() << "must fail"; },
        [&](const HttpError& e) { refused = e; });
    // Waits for all three together, so no order among the answers is assumed.
    pollUntil([&] { return hello && missing && refused; });
    EXPECT_EQ(hello->text(), "hello");
    EXPECT_EQ(missing->status, 404);
    // Status 0 means no HTTP answer was had at all, unlike the 404 above, which the server did
    // send.
    EXPECT_EQ(refused->status, 0);
    EXPECT_FALSE(refused->message.empty());
    EXPECT_EQ(Http::shared().pending(), 0);
}

TEST_F(HttpTest, AnswersOverTheCapAndOtherProtocolsFailAsTransportFailures) {
    Http::shared().setMaxAnswer(2000);
    std::vector<HttpError> failures;
    std::optional<HttpResponse> small;
    // Shared by all three requests: if /hello failed too, it would add a third entry, small would
    // stay empty and the wait would run out.
    auto fail = [&](const HttpError& e) { failures.push_back(e); };
    Http::shared().get(
        url("/big"), [](const HttpResponse&) { ADD_FAILURE(); }, fail);
    Http::shared().get(
        "file:///etc/hostname", [](const HttpResponse&) { ADD_FAILURE(); }, fail);
    Http::shared().get(
        url("/hello"), [&](const HttpResponse& r) { small = r; }, fail);
    pollUntil([&] { return failures.size() == 2 && small; });
    // Restored before the checks, as later tests use the same client.
    Http::shared().setMaxAnswer(8u * 1024 * 1024);
    // The server answered /big with success, yet going over the cap reports 0, the same as a
    // request that never reached a server.
    for (const auto& e : failures) EXPECT_EQ(e.status, 0) << e.message;
    EXPECT_EQ(small->text(), "hello");
}

TEST_F(HttpTest, CancelledRequestsNeverAnswer) {
    bool called = false;
    // Both callbacks set the flag, so a cancellation reported as an error would fail the test as
    // well.
    uint64_t id = Http::shared().get(
        url("/hello"), [&](const HttpResponse&) { called = true; },
        [&](const HttpError&) { called = true; });
    Http::shared().cancel(id);
    bool other = false;
    // A second request to the same address gives the cancelled one time to arrive before the flag
    // is checked.
    Http::shared().get(
        url("/hello"), [&](const HttpResponse&) { other = true; }, [](const HttpError&) {});
    pollUntil([&] { return other; });
    EXPECT_FALSE(called);
}

TEST_F(HttpTest, ImagesFromAnAddressOrAFileAnswerLater) {
    const auto file = std::filesystem::temp_directory_path() / "lumo-http-test.png";
    {
        // The enclosing block closes the stream, so the bytes are on disk before loadImage opens
        // the file.
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(png.data()),
                  static_cast<std::streamsize>(png.size()));
    }
    std::optional<eng::BitmapData> remote, local;
    std::optional<HttpError> notPicture, noFile;
    Http::shared().loadImage(
        url("/png"), [&](eng::BitmapData b) { remote = std::move(b); },
        [](const HttpError& e) { ADD_FAILURE() << e.message; });
    Http::shared().loadImage(
        file.string(), [&](eng::BitmapData b) { local = std::move(b); },
        [](const HttpError& e) { ADD_FAILURE() << e.message; });
    // The request itself succeeds, but its text body does not decode as a picture, and that ends
    // in the error callback.
    Http::shared().loadImage(
        url("/hello"), [](eng::BitmapData) { ADD_FAILURE(); },
        [&](const HttpError& e) { notPicture = e; });
    Http::shared().loadImage(
        "/nonexistent/x.png", [](eng::BitmapData) { ADD_FAILURE(); },
        [&](const HttpError& e) { noFile = e; });
    EXPECT_FALSE(local.has_value());  // never inside the call
    pollUntil([&] { return remote && local && notPicture && noFile; });
    for (const auto* b : {&*remote, &*local}) {
        EXPECT_EQ(b->width(), 3);
        EXPECT_EQ(b->height(), 2);
        // (2, 1) is the last pixel of the 3 x 2 picture, so the decode got through to the end.
        EXPECT_EQ(b->getPixel32(2, 1), 0xFF336699u);
    }
    std::filesystem::remove(file);
}
