/*
 * Feeds an HTTP handler its request from memory and gathers the answer for the socket. write()
 * collects bytes in _out and flush() passes them to sendAll(), which waits in waitWritable() when
 * the socket is full. Once a send fails, _failed stays set and later writes are refused. An
 * answer's last bytes below kGather stay in _out until flush() is called.
 */
#include "server/BufferedStream.h"

#include "server/SocketAddressText.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace lumosrv {

namespace {
// Answers up to this size leave in one write; larger ones stream in pieces of it.
constexpr size_t kGather = 64 * 1024;
}  // namespace

BufferedStream::BufferedStream(int fd, const std::string& request, std::string peerIp, int peerPort,
                               double writeSeconds, const std::atomic<bool>& abandon)
    : _fd(fd),
      _request(request),
      _peerIp(std::move(peerIp)),
      _peerPort(peerPort),
      _writeSeconds(writeSeconds),
      _abandon(abandon) {}

// Gives up on abandon, a poll error or the time limit. The limit is checked after polling, so even
// 0 seconds gets one try.
bool BufferedStream::waitWritable(double seconds) const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        if (_abandon) return false;
        pollfd p{_fd, POLLOUT, 0};
        // Short slices, so that a stopping server is not held by a client that reads nothing.
        const int n = ::poll(&p, 1, 100);
        if (n > 0) return (p.revents & (POLLERR | POLLHUP | POLLNVAL)) == 0;
        if (n < 0 && errno != EINTR) return false;
        if (std::chrono::steady_clock::now() >= until) return false;
    }
}

bool BufferedStream::is_writable() const {
    return !_failed && waitWritable(_writeSeconds);
}

// Returns 0 once the request is used up: 10 bytes read 4 at a time give 4, 4, 2, 0.
ssize_t BufferedStream::read(char* ptr, size_t size) {
    const size_t n = std::min(size, _request.size() - _at);
    std::memcpy(ptr, _request.data() + _at, n);
    _at += n;
    return static_cast<ssize_t>(n);
}

ssize_t BufferedStream::write(const char* ptr, size_t size) {
    if (_failed) return -1;
    _out.append(ptr, size);
    if (_out.size() >= kGather && !flush()) return -1;
    return static_cast<ssize_t>(size);
}

bool BufferedStream::flush() {
    if (_failed) return false;
    const bool ok = sendAll(_out.data(), _out.size());
    // Cleared even on failure, since part of it may already have been sent and repeating it would
    // corrupt the answer.
    _out.clear();
    _failed = !ok;
    return ok;
}

bool BufferedStream::sendAll(const char* data, size_t size) {
    while (size > 0) {
        // MSG_NOSIGNAL turns a closed connection into an error return instead of a SIGPIPE, which
        // by default ends the process. A send may also take just part of the data, so the loop
        // advances by n.
        const ssize_t n = ::send(_fd, data, size, MSG_NOSIGNAL);
        if (n > 0) {
            data += n;
            size -= static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // The time limit starts anew at each stall; it does not bound the whole answer.
            if (!waitWritable(_writeSeconds)) return false;
        } else {
            return false;
        }
    }
    return true;
}

void BufferedStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    ip = _peerIp;
    port = _peerPort;
}

void BufferedStream::get_local_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    ip.clear();
    port = 0;
    // On failure the caller gets an empty ip and port 0.
    if (::getsockname(_fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return;
    ip = socketAddressText(addr, port);
}

}  // namespace lumosrv
