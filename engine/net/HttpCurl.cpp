// Http's native transport: libcurl's multi interface.
#include <curl/curl.h>

#include <algorithm>

#include "engine/net/Http.h"
#include "engine/net/HttpRequest.h"

namespace eng {

// curl writes up to CURL_ERROR_SIZE bytes into this buffer, whose size HttpRequest.h gives without
// including curl.
static_assert(sizeof(Http::Request::error) >= CURL_ERROR_SIZE);

// The handle must be off the multi handle before this runs, so cancel(), shutdown() and update()
// remove it first.
Http::Request::~Request() {
    if (transfer) curl_easy_cleanup(static_cast<CURL*>(transfer));
}

namespace {

size_t collect(char* data, size_t size, size_t count, void* user) {
    auto* request = static_cast<Http::Request*>(user);
    const size_t n = size * count;
    // Checked before storing, so the body never exceeds the cap: with maxBody 1000 and 900 bytes
    // held, a chunk of 100 fits and one of 101 ends the transfer.
    if (request->body.size() + n > request->maxBody) {
        request->tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    request->body.insert(request->body.end(), data, data + n);
    return n;
}

}  // namespace

void Http::ensureStarted() {
    // get() and post() call this each time; only the first call, or the first after shutdown(),
    // does the work.
    if (_multi) return;
    curl_global_init(CURL_GLOBAL_DEFAULT);
    _multi = curl_multi_init();
}

void Http::shutdown() {
    if (!_multi) return;
    // Order matters: transfers leave the multi handle, clearing the requests frees them, and only
    // then do the multi handle and curl itself go.
    for (auto& [id, request] : _requests)
        curl_multi_remove_handle(_multi, static_cast<CURL*>(request->transfer));
    _requests.clear();
    _deferred.clear();
    curl_multi_cleanup(_multi);
    _multi = nullptr;
    curl_global_cleanup();
}

uint64_t Http::start(std::unique_ptr<Request> request) {
    CURL* easy = curl_easy_init();
    request->transfer = easy;
    curl_easy_setopt(easy, CURLOPT_URL, request->url.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collect);
    // collect() and the error buffer use the Request's own address, which holds when the
    // unique_ptr later moves into _requests.
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
    request->maxBody = _maxAnswer;
    // Ends a transfer early when the server announces too great a length; collect() catches
    // answers that announce none.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(_maxAnswer));
    // Plain or verified TLS only, redirects included.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, request->error);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(_timeout * 1000));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(_timeout * 1000));
    if (request->method == "POST") {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(request->form.size()));
        // curl keeps this pointer without copying, so form must stay unchanged until the transfer
        // ends.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request->form.c_str());
    }
    const uint64_t id = request->id = _nextId++;
    // The id travels with the handle, so update() can find the owner in _requests.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, reinterpret_cast<void*>(static_cast<uintptr_t>(id)));
    curl_multi_add_handle(_multi, easy);
    _requests[id] = std::move(request);
    return id;
}

void Http::cancel(uint64_t id) {
    auto it = _requests.find(id);
    if (it == _requests.end()) return;
    curl_multi_remove_handle(_multi, static_cast<CURL*>(it->second->transfer));
    _requests.erase(it);
}

void Http::update(double waitSeconds) {
    // Comes before the early return, as file pictures need neither curl nor a request.
    runDeferred();
    if (!_multi || _requests.empty()) return;
    int running = 0;
    curl_multi_perform(_multi, &running);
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
        // The result is copied out, since curl's message does not outlive removing the handle.
        finished.emplace_back(std::move(it->second), msg->data.result);
        _requests.erase(it);
    }
    // Ids only grow, so sorting by them restores the order of the calls.
    if (_lockstep)
        std::sort(finished.begin(), finished.end(),
                  [](const auto& a, const auto& b) { return a.first->id < b.first->id; });
    // Handlers may start or cancel requests: they run once curl's queue is read.
    for (auto& [request, result] : finished) {
        CURL* easy = static_cast<CURL*>(request->transfer);
        curl_multi_remove_handle(_multi, easy);
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        // Here curl itself refused the size, perhaps before collect() saw any data, so the flag is
        // set for deliver().
        if (result == CURLE_FILESIZE_EXCEEDED) request->tooLarge = true;
        if (result != CURLE_OK) {
            // The buffer stays empty when curl has no detail to give; the general text for the
            // code then serves.
            const std::string message =
                request->error[0] ? request->error : curl_easy_strerror(result);
            deliver(*request, &message, 0);
        } else {
            deliver(*request, nullptr, static_cast<int>(status));
        }
    }
}

}  // namespace eng
