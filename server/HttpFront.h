#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace lumosrv {

// The server's side of the sockets: one thread that accepts and reads with epoll until a
// request is whole, then hands it to a worker. An idle, stalled or trickling client costs a few
// hundred bytes and no worker; a request has a deadline from its first byte to its last; a body
// past its cap is refused as soon as its length (or the chunks so far) says so.
class HttpFront {
  public:
    struct Limits {
        size_t maxHeaderBytes = 16 * 1024;
        size_t maxBodyBytes = 64 * 1024;
        double requestSeconds = 5;  // first byte to last of one request
        double idleSeconds = 5;     // a kept-alive connection waiting for its next request
        double writeSeconds = 10;   // one write of an answer to a client that reads nothing
        int backlog = 1024;
        size_t maxConnections = 20000;
        unsigned workers = 0;  // 0: twice the cores, at least 8
    };
    // Answers one whole request (exactly its bytes) on the connection, writing to fd itself;
    // true when the connection may carry another request. Runs on a worker.
    using Handler = std::function<bool(int fd, const std::string& request,
                                       const std::string& peerIp, int peerPort)>;

    HttpFront(Limits limits, Handler handler);
    ~HttpFront();
    HttpFront(const HttpFront&) = delete;
    HttpFront& operator=(const HttpFront&) = delete;

    // Binds and listens (port 0: a free one); returns the port. Throws std::runtime_error.
    int listen(const std::string& host, int port);
    void start();
    // Closes every connection; a worker's answer in flight is abandoned at its next write.
    void stop();
    const std::atomic<bool>& stopping() const { return _stopping; }
    size_t openConnections() const { return _open.load(); }

  private:
    using Clock = std::chrono::steady_clock;
    struct Connection {
        int fd = -1;
        std::string in;
        std::string peerIp;
        int peerPort = 0;
        Clock::time_point deadline;
        bool busy = false;
        bool draining = false;  // refused: what it still sends is read and dropped
        bool continued = false;
        bool peerClosed = false;
    };
    struct Job {
        Connection* connection;
        std::string request;
    };
    struct Returned {
        Connection* connection;
        bool keep;
    };

    void loop();
    void work();
    void accept();
    void readFrom(Connection& c);
    void examine(Connection& c);
    void refuse(Connection& c, int status);
    void sweep();
    void takeReturned();
    void close(Connection& c);
    void watch(Connection& c);
    void unwatch(Connection& c);

    Limits _limits;
    Handler _handler;
    int _listen = -1;
    int _epoll = -1;
    int _wake = -1;
    std::atomic<bool> _stopping = false;
    std::atomic<size_t> _open = 0;
    std::unordered_map<int, std::unique_ptr<Connection>> _connections;  // loop thread only
    std::thread _loop;
    std::vector<std::thread> _workers;
    std::mutex _jobsMutex;
    std::condition_variable _jobsReady;
    std::deque<Job> _jobs;
    std::mutex _returnedMutex;
    std::vector<Returned> _returned;
};

}  // namespace lumosrv
