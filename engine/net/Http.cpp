/*
 * Runs HTTP transfers on one curl multi handle without starting threads. A request is configured,
 * filed under an id and then moved along only by update, which also calls the handlers, so nothing
 * arrives unless update is called regularly. Local pictures wait in a queue that update empties
 * too, which keeps their handlers from running inside loadImage. The shared state has no lock, so
 * calls must not overlap between threads.
 */
#include "engine/net/Http.h"

#include <algorithm>

#include <curl/curl.h>

#include <cctype>

#include <fstream>

#include "engine/runner/Trace.h"

namespace eng {

// Holds what curl points at during a transfer: the form text, the error buffer and the request
// itself as the write target. It stays behind a unique_ptr so that these addresses do not change
// when ownership moves from one container to another.
struct Http::Request {
    uint64_t id = 0;
    CURL* easy = nullptr;
    std::string method;
    std::string url;
    std::string form;
    std::vector<uint8_t> body;
    size_t maxBody = 0;
    bool tooLarge = false;
    char error[CURL_ERROR_SIZE] = {};
    Done done;
    Fail fail;

    ~Request() {
        // A started request must be detached from the multi handle before it is destroyed.
        if (easy) curl_easy_cleanup(easy);
    }
};

namespace {

size_t collect(char* data, size_t size, size_t count, void* user) {
    auto* request = static_cast<Http::Request*>(user);
    const size_t n = size * count;
    // Checked for each chunk, since a server need not announce the size. A body of exactly maxBody
    // still passes; the flag lets update report the real reason instead of a write error.
    if (request->body.size() + n > request->maxBody) {
        request->tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    request->body.insert(request->body.end(), data, data + n);
    return n;
}

std::string escape(CURL* easy, const std::string& s) {
    char* e = curl_easy_escape(easy, s.c_str(), static_cast<int>(s.size()));
    std::string out = e ? e : "";
    // curl allocated the text, so it has to be released with curl's own function after copying.
    curl_free(e);
    return out;
}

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

// The multi handle doubles as the started flag. shutdown resets it, so a later request sets curl
// up again.
void Http::ensureStarted() {
    if (_multi) return;
    curl_global_init(CURL_GLOBAL_DEFAULT);
    _multi = curl_multi_init();
}

void Http::shutdown() {
    if (!_multi) return;
    // The order matters: handles are detached first, then clearing the map cleans them up, and the
    // multi handle goes last. Pending requests end without either handler being called.
    for (auto& [id, request] : _requests) curl_multi_remove_handle(_multi, request->easy);
    _requests.clear();
    _deferred.clear();
    curl_multi_cleanup(_multi);
    _multi = nullptr;
    curl_global_cleanup();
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
    // Made before start because escaping needs a handle; start then keeps this one.
    request->easy = curl_easy_init();
    TraceValue traced = TraceValue::object();
    for (const auto& [key, value] : fields) {
        if (!request->form.empty()) request->form += '&';
        // Keys and values are escaped separately, so separators inside them survive: key "a b"
        // with value "1&2" becomes a%20b=1%262.
        request->form += escape(request->easy, key) + "=" + escape(request->easy, value);
        traced.set(key, value);
    }
    Trace::emit("http", {{"method", "POST"}, {"url", url}, {"fields", traced}});
    return start(std::move(request));
}

uint64_t Http::start(std::unique_ptr<Request> request) {
    if (!request->easy) request->easy = curl_easy_init();
    CURL* easy = request->easy;
    curl_easy_setopt(easy, CURLOPT_URL, request->url.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
    request->maxBody = _maxAnswer;
    // Refuses an answer whose announced size is too large before reading it; collect handles sizes
    // that are not announced.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(_maxAnswer));
    // Plain or verified TLS only, redirects included.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, request->error);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    // Keeps curl from using signals for time-outs, which would disturb a program with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Seconds become milliseconds, 2.5 giving 2500. This limits the whole transfer, connecting
    // included.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(_timeout * 1000));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(_timeout * 1000));
    if (request->method == "POST") {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(request->form.size()));
        // curl keeps this pointer without copying, so form must not change until the transfer is
        // over.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request->form.c_str());
    }
    const uint64_t id = request->id = _nextId++;
    // Storing the id instead of a pointer lets update look the request up and skip a message whose
    // request is no longer listed.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, reinterpret_cast<void*>(static_cast<uintptr_t>(id)));
    curl_multi_add_handle(_multi, easy);
    _requests[id] = std::move(request);
    return id;
}

// Drops the request without calling a handler; an unknown id is ignored. Once update has collected
// a finished request it is no longer listed, so cancelling it has no effect.
void Http::cancel(uint64_t id) {
    auto it = _requests.find(id);
    if (it == _requests.end()) return;
    curl_multi_remove_handle(_multi, it->second->easy);
    _requests.erase(it);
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

void Http::update(double waitSeconds) {
    if (!_deferred.empty()) {
        // The queue is emptied before its entries run, because a handler may call loadImage again;
        // that load then waits for the next update.
        auto deferred = std::move(_deferred);
        _deferred.clear();
        for (auto& fn : deferred) fn();
    }
    if (!_multi || _requests.empty()) return;
    int running = 0;
    curl_multi_perform(_multi, &running);
    // Lockstep ignores waitSeconds and blocks until no transfer is running. Otherwise there is at
    // most one wait, and none when waitSeconds is 0.
    if (_lockstep) {
        // Each transfer ends by its own time-out at the latest.
        while (running > 0) {
            curl_multi_poll(_multi, nullptr, 0, 100, nullptr);
            curl_multi_perform(_multi, &running);
        }
    } else if (waitSeconds > 0 && running > 0) {
        curl_multi_poll(_multi, nullptr, 0, static_cast<int>(waitSeconds * 1000), nullptr);
        curl_multi_perform(_multi, &running);
    }
    int left = 0;
    std::vector<std::pair<std::unique_ptr<Request>, CURLcode>> finished;
    while (CURLMsg* msg = curl_multi_info_read(_multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        void* priv = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &priv);
        auto it = _requests.find(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(priv)));
        if (it == _requests.end()) continue;
        // Ownership leaves the map here, so a handler that changes _requests cannot destroy a
        // request still being delivered.
        finished.emplace_back(std::move(it->second), msg->data.result);
        _requests.erase(it);
    }
    // Ids grow in starting order, so handlers run in that order whichever server answered first.
    if (_lockstep)
        std::sort(finished.begin(), finished.end(),
                  [](const auto& a, const auto& b) { return a.first->id < b.first->id; });
    // Handlers may start or cancel requests: they run once curl's queue is read.
    for (auto& [request, result] : finished) {
        // curl's message does not outlive this call, which is why the result code was copied
        // beforehand.
        curl_multi_remove_handle(_multi, request->easy);
        long status = 0;
        curl_easy_getinfo(request->easy, CURLINFO_RESPONSE_CODE, &status);
        if (result != CURLE_OK) {
            // The error buffer has the fuller text but can be empty; then curl's general text for
            // the code is used.
            std::string message = request->error[0] ? request->error : curl_easy_strerror(result);
            if (request->tooLarge || result == CURLE_FILESIZE_EXCEEDED)
                message = "answer larger than " + std::to_string(request->maxBody) + " bytes";
            Trace::emit("httpFailed", {{"url", request->url}, {"message", message}});
            // Status 0 tells a failed transfer from an HTTP error, which passes its own status of
            // 400 or more.
            if (request->fail) request->fail({0, message});
        } else if (status >= 400) {
            Trace::emit("httpFailed", {{"url", request->url}, {"status", status}});
            if (request->fail)
                request->fail({static_cast<int>(status), "HTTP " + std::to_string(status)});
        } else if (request->done) {
            request->done({static_cast<int>(status), std::move(request->body)});
        }
    }
}

}  // namespace eng

namespace eng {

std::string Http::encodeQueryValue(const std::string& value) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Works byte by byte: a space, 0x20, becomes %20, and a two-byte UTF-8 character becomes two
    // escapes. The unsigned type keeps bytes above 127 from turning negative, which isalnum and
    // the hex index do not allow.
    for (unsigned char c : value) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace eng
