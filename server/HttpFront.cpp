/*
 * One thread runs the event loop and owns the table of connections: it accepts, buffers what each
 * client sends and measures the buffer until it holds a whole request. That request goes into a
 * job queue, its socket leaves epoll, and a worker runs the handler. The worker passes the
 * connection back through a second queue and signals an eventfd, on which the loop closes the
 * connection or watches it again. listen() has to succeed before start() does anything, and stop()
 * joins the loop, then the workers, before it closes the descriptors they use.
 */
#include "server/HttpFront.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "server/RequestExtent.h"
#include "server/SocketAddressText.h"

namespace lumosrv {

namespace {

const char* reason(int status) {
    switch (status) {
        case 400:
            return "Bad Request";
        case 408:
            return "Request Timeout";
        case 413:
            return "Payload Too Large";
        case 431:
            return "Request Header Fields Too Large";
        case 501:
            return "Not Implemented";
        case 503:
            return "Service Unavailable";
        default:
            return "Error";
    }
}

}  // namespace

HttpFront::HttpFront(Limits limits, Handler handler)
    : _limits(limits), _handler(std::move(handler)) {
    // hardware_concurrency() may answer 0, which counts here as one core. Two cores give max(8, 4)
    // = 8 workers, six give 12.
    if (_limits.workers == 0)
        _limits.workers = std::max(8u, 2 * std::max(1u, std::thread::hardware_concurrency()));
}

HttpFront::~HttpFront() {
    stop();
}

int HttpFront::listen(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    // An empty host passes null, which with AI_PASSIVE means every local address. The addresses
    // found are tried in turn and the first that can be bound and listened on wins.
    if (::getaddrinfo(host.empty() ? nullptr : host.c_str(), service.c_str(), &hints, &found) != 0)
        throw std::runtime_error("cannot resolve " + host);
    int fd = -1;
    for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
        fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        int yes = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (::bind(fd, a->ai_addr, a->ai_addrlen) != 0 || ::listen(fd, _limits.backlog) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ::freeaddrinfo(found);
    if (fd < 0) throw std::runtime_error("cannot listen on " + host + ":" + service);
    // Port 0 lets the system choose, so the real port is read back from the socket;
    // socketAddressText() is called only for the port it stores in `bound`.
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    int bound = 0;
    socketAddressText(addr, bound);
    _listen = fd;
    return bound;
}

void HttpFront::start() {
    // Without a listening socket, or with the loop already running, this does nothing.
    if (_listen < 0 || _loop.joinable()) return;
    _stopping = false;
    _epoll = ::epoll_create1(EPOLL_CLOEXEC);
    _wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (_epoll < 0 || _wake < 0) throw std::runtime_error("cannot make the event loop");
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.ptr = nullptr;  // the listening socket
    ::epoll_ctl(_epoll, EPOLL_CTL_ADD, _listen, &ev);
    // The tag tells loop() what an event is about: null for the listening socket, the address of
    // _wake for the eventfd, otherwise a Connection.
    ev.data.ptr = &_wake;
    ::epoll_ctl(_epoll, EPOLL_CTL_ADD, _wake, &ev);
    for (unsigned i = 0; i < _limits.workers; ++i) _workers.emplace_back([this] { work(); });
    _loop = std::thread([this] { loop(); });
}

// Can be called again, as the destructor does after an explicit stop: by then nothing is joinable
// and the descriptors are -1.
void HttpFront::stop() {
    _stopping = true;
    if (_wake >= 0) {
        // Wakes the loop from epoll_wait at once instead of at its timeout.
        const uint64_t one = 1;
        [[maybe_unused]] auto n = ::write(_wake, &one, sizeof one);
    }
    // With the loop joined, nobody else touches _connections. The workers are joined next, because
    // a handler may still be writing to a connection's descriptor.
    if (_loop.joinable()) _loop.join();
    { std::lock_guard lock(_jobsMutex); }  // a worker between its check and its wait sees it
    _jobsReady.notify_all();
    for (auto& w : _workers) w.join();
    _workers.clear();
    // Requests still queued are dropped without an answer.
    _jobs.clear();
    _returned.clear();
    for (auto& [fd, c] : _connections) ::close(fd);
    _connections.clear();
    _open = 0;
    for (int* fd : {&_listen, &_epoll, &_wake})
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
}

void HttpFront::loop() {
    epoll_event events[256];
    auto nextSweep = Clock::now();
    while (!_stopping) {
        // The 50 ms timeout lets the loop reach the sweep and see _stopping even when no socket
        // stirs.
        const int n = ::epoll_wait(_epoll, events, 256, 50);
        for (int i = 0; i < n && !_stopping; ++i) {
            void* tag = events[i].data.ptr;
            if (tag == nullptr) {
                accept();
            } else if (tag == &_wake) {
                // Reading sets the eventfd back to zero; otherwise epoll would report it again at
                // once. It comes before takeReturned(), so that a connection handed back after the
                // queue is emptied raises a fresh event.
                uint64_t count = 0;
                [[maybe_unused]] auto r = ::read(_wake, &count, sizeof count);
                takeReturned();
            } else {
                readFrom(*static_cast<Connection*>(tag));
            }
        }
        if (Clock::now() >= nextSweep) {
            sweep();
            nextSweep = Clock::now() + std::chrono::milliseconds(100);
        }
    }
}

void HttpFront::accept() {
    for (;;) {
        sockaddr_storage addr{};
        socklen_t len = sizeof addr;
        const int fd = ::accept4(_listen, reinterpret_cast<sockaddr*>(&addr), &len,
                                 SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;  // EAGAIN, or out of descriptors until one closes
        // Past the limit a client gets a short 503 and is closed, rather than being left in the
        // backlog to wait.
        if (_connections.size() >= _limits.maxConnections) {
            static const char busy[] =
                "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: "
                "close\r\n\r\n";
            [[maybe_unused]] auto n = ::send(fd, busy, sizeof busy - 1, MSG_NOSIGNAL);
            ::close(fd);
            continue;
        }
        // Small answers go out at once instead of waiting for the client to acknowledge earlier
        // data.
        int yes = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        auto c = std::make_unique<Connection>();
        c->fd = fd;
        c->peerIp = socketAddressText(addr, c->peerPort);
        // Counted from the accept, so a client that connects and sends nothing is dropped too.
        c->deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                         std::chrono::duration<double>(_limits.requestSeconds));
        // The map holds pointers, so a Connection stays at its address when the map grows; epoll
        // keeps that address as its tag.
        Connection& ref = *c;
        _connections.emplace(fd, std::move(c));
        ++_open;
        watch(ref);
    }
}

// Epoll is level-triggered here: bytes that arrived while the socket was unwatched are reported as
// soon as it is added again.
void HttpFront::watch(Connection& c) {
    epoll_event ev{};
    ev.events = EPOLLIN | EPOLLRDHUP;
    ev.data.ptr = &c;
    ::epoll_ctl(_epoll, EPOLL_CTL_ADD, c.fd, &ev);
}

void HttpFront::unwatch(Connection& c) {
    ::epoll_ctl(_epoll, EPOLL_CTL_DEL, c.fd, nullptr);
}

// Destroys `c` with its map entry, so the descriptor is copied first and callers must not touch
// `c` afterwards.
void HttpFront::close(Connection& c) {
    const int fd = c.fd;
    unwatch(c);
    ::close(fd);
    _connections.erase(fd);
    --_open;
}

void HttpFront::readFrom(Connection& c) {
    char buffer[16 * 1024];
    // A request and its body fit within this; more is never buffered for one connection.
    const size_t cap = _limits.maxHeaderBytes + 2 * _limits.maxBodyBytes + 32 * 1024;
    for (;;) {
        const ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            if (c.draining) continue;
            // Only bytes that reach an empty buffer restart the deadline; later pieces of the same
            // request do not extend it.
            if (c.in.empty())
                c.deadline =
                    Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                       std::chrono::duration<double>(_limits.requestSeconds));
            c.in.append(buffer, static_cast<size_t>(n));
            // What is left in the socket is reported by the next epoll_wait, after examine() has
            // judged what is here.
            if (c.in.size() > cap) break;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        if (n < 0 || c.draining) return close(c);
        // Closed for sending: a whole request before that is still answered.
        c.peerClosed = true;
        break;
    }
    if (!c.draining) examine(c);
    // If examine() has just queued a whole request, the connection is busy and stays open;
    // takeReturned() closes it once the worker has answered.
    if (c.peerClosed && !c.busy && _connections.count(c.fd)) close(c);
}

// Takes at most one request out of the buffer. With 500 bytes buffered and a first request of 300,
// the job gets 300 and the other 200 wait until the connection comes back.
void HttpFront::examine(Connection& c) {
    if (c.in.empty()) return;
    const auto e = RequestExtent::measure(c.in, _limits.maxHeaderBytes, _limits.maxBodyBytes);
    switch (e.state) {
        case RequestExtent::State::Refused:
            return refuse(c, e.status);
        case RequestExtent::State::Incomplete:
            // `continued` keeps the interim answer to one per request, however many pieces the
            // body arrives in; it is cleared when the request is complete.
            if (e.headersDone && e.expectsContinue && !c.continued) {
                static const char go[] = "HTTP/1.1 100 Continue\r\n\r\n";
                [[maybe_unused]] auto n = ::send(c.fd, go, sizeof go - 1, MSG_NOSIGNAL);
                c.continued = true;
            }
            return;
        case RequestExtent::State::Complete:
            break;
    }
    Job job{&c, c.in.substr(0, e.size)};
    c.in.erase(0, e.size);
    // Until the worker returns it, the connection is neither read nor swept, so a second request
    // cannot start beside the first and a slow handler does not run into the client's deadline.
    c.busy = true;
    c.continued = false;
    unwatch(c);
    {
        std::lock_guard lock(_jobsMutex);
        _jobs.push_back(std::move(job));
    }
    _jobsReady.notify_one();
}

void HttpFront::refuse(Connection& c, int status) {
    const std::string answer = "HTTP/1.1 " + std::to_string(status) + " " + reason(status) +
                               "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    [[maybe_unused]] auto n = ::send(c.fd, answer.data(), answer.size(), MSG_NOSIGNAL);
    // Closing with unread bytes would reset the connection and lose the answer: the rest is
    // read and dropped for a moment first.
    ::shutdown(c.fd, SHUT_WR);
    // The connection is still open here: readFrom() closes it when the client does, or sweep()
    // after one second.
    c.draining = true;
    c.in.clear();
    c.in.shrink_to_fit();
    c.deadline = Clock::now() + std::chrono::seconds(1);
}

void HttpFront::sweep() {
    const auto now = Clock::now();
    // Gathered first, because close() erases from the map and would break the loop over it.
    std::vector<Connection*> late;
    for (auto& [fd, c] : _connections)
        if (!c->busy && now >= c->deadline) late.push_back(c.get());
    for (Connection* c : late) {
        // A half-sent request is told 408 and then drained; a connection that is idle, or whose
        // draining time is over, is closed without a word.
        if (!c->in.empty() && !c->draining)
            refuse(*c, 408);
        else
            close(*c);
    }
}

void HttpFront::takeReturned() {
    std::vector<Returned> back;
    {
        // The swap keeps the lock short, so workers do not wait while connections are closed or
        // examined.
        std::lock_guard lock(_returnedMutex);
        back.swap(_returned);
    }
    for (const Returned& r : back) {
        Connection& c = *r.connection;
        c.busy = false;
        if (!r.keep || c.peerClosed) {
            close(c);
            continue;
        }
        // Bytes left in the buffer are the start of the next request, which gets the request's
        // time instead of the idle time.
        const double wait = c.in.empty() ? _limits.idleSeconds : _limits.requestSeconds;
        c.deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(wait));
        // Watched before it is examined: examine() may find another whole request and unwatch the
        // connection again, and the reverse order would leave a busy connection in epoll.
        watch(c);
        examine(c);  // a request sent behind the last one
    }
}

void HttpFront::work() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(_jobsMutex);
            _jobsReady.wait(lock, [this] { return _stopping || !_jobs.empty(); });
            // Stopping comes before queued work, so the remaining jobs are left for stop() to
            // clear.
            if (_stopping) return;
            job = std::move(_jobs.front());
            _jobs.pop_front();
        }
        Connection& c = *job.connection;
        bool keep = false;
        // An exception that left the thread would end the program; here it only costs the
        // connection.
        try {
            keep = _handler(c.fd, job.request, c.peerIp, c.peerPort);
        } catch (...) {
            keep = false;
        }
        {
            // Once this is pushed the loop may close and destroy the connection, so `c` must not
            // be used below. The push precedes the eventfd write, so the loop finds the entry when
            // it wakes.
            std::lock_guard lock(_returnedMutex);
            _returned.push_back({&c, keep && !_stopping});
        }
        const uint64_t one = 1;
        [[maybe_unused]] auto n = ::write(_wake, &one, sizeof one);
    }
}

}  // namespace lumosrv
