#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/HttpResponse.h"
#include "engine/textures/BitmapData.h"

namespace eng {

// HTTP client polled by update() once a frame on the UI thread: no thread of ours, and every
// callback runs inside update(). The transport is libcurl's multi interface natively and the
// browser's fetch on the web (HttpCurl.cpp, HttpFetch.cpp). Requests are traced ("http"),
// failures too ("httpFailed"). Only http and https are spoken, TLS peers are verified, and an
// answer larger than the cap fails as a transport failure.
class Http {
  public:
    struct Request;
    using Fields = std::vector<std::pair<std::string, std::string>>;
    using Done = std::function<void(const HttpResponse&)>;
    using Fail = std::function<void(const HttpError&)>;

    static Http& shared();
    ~Http();

    uint64_t get(const std::string& url, Done done, Fail fail);
    // Form fields sent as application/x-www-form-urlencoded.
    uint64_t post(const std::string& url, const Fields& fields, Done done, Fail fail);
    // A picture from an address (http/https) or a file path, decoded into a BitmapData.
    // Always answers in a later update(), as a download would.
    void loadImage(const std::string& source, std::function<void(BitmapData)> done, Fail fail);
    // Drops a request; its callbacks never run.
    void cancel(uint64_t id);

    // Percent-encodes a query value (everything but letters, digits and "-._~").
    static std::string encodeQueryValue(const std::string& value);

    // Runs finished requests' callbacks. With waitSeconds > 0 and a transfer in flight it first
    // waits up to that long for network activity (headless runs keep step with the network).
    void update(double waitSeconds = 0);
    int pending() const { return static_cast<int>(_requests.size() + _deferred.size()); }
    // Seconds until a request fails (whole transfer).
    void setTimeout(double seconds) { _timeout = seconds; }
    // Lockstep: each update() first waits (up to the time-out) for every transfer in flight and
    // delivers in the order the requests were made, so that answers land on the same frames in
    // every run; recorded and replayed runs take it, as the wall clock would otherwise decide.
    void setLockstep(bool on) { _lockstep = on; }
    // Largest answer taken, in bytes.
    void setMaxAnswer(size_t bytes) { _maxAnswer = bytes; }
    void shutdown();

  private:
    Http() = default;
    uint64_t start(std::unique_ptr<Request> request);
    void ensureStarted();
    void runDeferred();
    // Traces the outcome and runs the request's callback: `failure` set for a transfer that did
    // not complete, else the answer's status decides.
    static void deliver(Request& request, const std::string* failure, int status);

    void* _multi = nullptr;  // the transport's own state
    std::map<uint64_t, std::unique_ptr<Request>> _requests;
    std::vector<std::function<void()>> _deferred;
    uint64_t _nextId = 1;
    double _timeout = 10;
    size_t _maxAnswer = 8u * 1024 * 1024;
    bool _lockstep = false;
};

}  // namespace eng
