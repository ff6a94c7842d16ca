/*
 * Builds requests, reads pictures and reports outcomes, while the transport behind start() and
 * update() moves the bytes. get() and post() fill a Request and give it up to start(), whose id
 * they return. loadImage() goes through get() for an address and queues a closure for a file;
 * runDeferred() empties that queue. Finished requests come back through deliver(), which runs at
 * most one of the two callbacks.
 */
#include "engine/net/Http.h"

#include <cctype>
#include <fstream>
#include <iterator>

#include "engine/net/HttpRequest.h"
#include "engine/runner/Trace.h"

namespace eng {

namespace {

bool isAddress(const std::string& s) {
    return s.rfind("http://", 0) == 0 || s.rfind("https://", 0) == 0;
}

}  // namespace

Http& Http::shared() {
    static Http http;
    return http;
}

Http::~Http() {
    shutdown();
}

uint64_t Http::get(const std::string& url, Done done, Fail fail) {
    ensureStarted();
    auto request = std::make_unique<Request>();
    request->method = "GET";
    request->url = url;
    request->done = std::move(done);
    request->fail = std::move(fail);
    Trace::emit("http", {{"method", "GET"}, {"url", url}});
    return start(std::move(request));
}

uint64_t Http::post(const std::string& url, const Fields& fields, Done done, Fail fail) {
    ensureStarted();
    auto request = std::make_unique<Request>();
    request->method = "POST";
    request->url = url;
    request->done = std::move(done);
    request->fail = std::move(fail);
    TraceValue traced = TraceValue::object();
    for (const auto& [key, value] : fields) {
        // The separator goes in only once the form has content: {a, "1 2"} and {b, "x"} give
        // a=1%202&b=x.
        if (!request->form.empty()) request->form += '&';
        request->form += encodeQueryValue(key) + "=" + encodeQueryValue(value);
        traced.set(key, value);
    }
    Trace::emit("http", {{"method", "POST"}, {"url", url}, {"fields", traced}});
    return start(std::move(request));
}

void Http::loadImage(const std::string& source, std::function<void(BitmapData)> done, Fail fail) {
    auto decoded = [done, fail, source](const std::vector<uint8_t>& bytes) {
        auto image = BitmapData::decode(bytes);
        if (image) {
            if (done) done(std::move(*image));
        } else if (fail) {
            fail({0, "not a picture: " + source});
        }
    };
    if (isAddress(source)) {
        get(
            source, [decoded](const HttpResponse& r) { decoded(r.body); }, fail);
        return;
    }
    const std::string path = source.rfind("file://", 0) == 0 ? source.substr(7) : source;
    // The file is opened when the queue runs, so a missing one fails through the callback later,
    // not inside this call.
    _deferred.push_back([decoded, fail, path] {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            if (fail) fail({0, "cannot read " + path});
            return;
        }
        decoded(std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>()));
    });
}

void Http::runDeferred() {
    if (_deferred.empty()) return;
    // Taken whole before any runs: a callback may call loadImage() again, and pushing onto the
    // vector being walked would invalidate the loop. What it adds waits for the next call.
    auto deferred = std::move(_deferred);
    _deferred.clear();
    for (auto& fn : deferred) fn();
}

void Http::deliver(Request& request, const std::string* failure, int status) {
    if (failure) {
        std::string message = *failure;
        // Going over the cap may reach here as a general transport error, so the flag picks the
        // clearer text.
        if (request.tooLarge)
            message = "answer larger than " + std::to_string(request.maxBody) + " bytes";
        Trace::emit("httpFailed", {{"url", request.url}, {"message", message}});
        if (request.fail) request.fail({0, message});
    } else if (status >= 400) {
        Trace::emit("httpFailed", {{"url", request.url}, {"status", status}});
        if (request.fail) request.fail({status, "HTTP " + std::to_string(status)});
    } else if (request.done) {
        request.done({status, std::move(request.body)});
    }
}

std::string Http::encodeQueryValue(const std::string& value) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Unsigned, because a negative char would break isalnum() and index before the start of hex.
    for (unsigned char c : value) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High half first: a space, 0x20, becomes %20.
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace eng
