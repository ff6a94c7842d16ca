// Http's web transport: the browser's fetch (emscripten_fetch). The browser answers between our
// frames; the answers wait in a queue until update() delivers them on the UI thread's frame.
#include <emscripten/fetch.h>

#include <cstring>
#include <deque>

#include "engine/net/Http.h"
#include "engine/net/HttpRequest.h"

namespace eng {

namespace {

// Requests whose fetch has ended, by id, in the order the browser ended them.
std::deque<uint64_t>& finishedQueue() {
    static std::deque<uint64_t> queue;
    return queue;
}

constexpr unsigned short kAbortedByClose = 0xFFFF;

void onFetchDone(emscripten_fetch_t* fetch) {
    // Closing a fetch in flight reports it here first: its request is gone already.
    if (fetch->status == kAbortedByClose) return;
    finishedQueue().push_back(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(fetch->userData)));
}

}  // namespace

Http::Request::~Request() {
    // Frees an ended fetch, aborts one in flight.
    if (transfer) emscripten_fetch_close(static_cast<emscripten_fetch_t*>(transfer));
}

void Http::ensureStarted() {}

void Http::shutdown() {
    _requests.clear();
    _deferred.clear();
    finishedQueue().clear();
}

uint64_t Http::start(std::unique_ptr<Request> request) {
    const uint64_t id = request->id = _nextId++;
    request->maxBody = _maxAnswer;
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strncpy(attr.requestMethod, request->method.c_str(), sizeof attr.requestMethod - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(_timeout * 1000);
    attr.onsuccess = onFetchDone;
    attr.onerror = onFetchDone;
    attr.userData = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
    static const char* formHeaders[] = {"Content-Type", "application/x-www-form-urlencoded",
                                        nullptr};
    if (request->method == "POST") {
        attr.requestHeaders = formHeaders;
        attr.requestData = request->form.c_str();
        attr.requestDataSize = request->form.size();
    }
    request->transfer = emscripten_fetch(&attr, request->url.c_str());
    _requests[id] = std::move(request);
    return id;
}

void Http::cancel(uint64_t id) {
    _requests.erase(id);
}

void Http::update(double /*waitSeconds*/) {
    runDeferred();
    // Handlers may start or cancel requests: the queue is taken whole first.
    std::deque<uint64_t> finished;
    finished.swap(finishedQueue());
    for (uint64_t id : finished) {
        auto it = _requests.find(id);
        if (it == _requests.end()) continue;  // cancelled meanwhile
        std::unique_ptr<Request> request = std::move(it->second);
        _requests.erase(it);
        const auto* fetch = static_cast<const emscripten_fetch_t*>(request->transfer);
        // Status 0: no answer at all (refused, unreachable, timed out).
        if (fetch->status == 0) {
            const std::string message = "no answer from " + request->url;
            deliver(*request, &message, 0);
            continue;
        }
        if (fetch->numBytes > request->maxBody) {
            request->tooLarge = true;
            const std::string message;
            deliver(*request, &message, 0);
            continue;
        }
        const auto* data = reinterpret_cast<const uint8_t*>(fetch->data);
        if (data) request->body.assign(data, data + fetch->numBytes);
        deliver(*request, nullptr, fetch->status);
    }
}

}  // namespace eng
